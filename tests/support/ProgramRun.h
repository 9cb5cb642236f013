#pragma once

#include "tests/support/HangGuard.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

// What a program run as its own process did.
struct ProgramRun {
    int status = -1; // exit status; -1 when the process did not exit by itself
    int signal = 0;  // the signal that ended it, 0 when it exited
    std::string out;
    std::string err;
    long maxRssKb = 0;                    // peak resident set of the process
    bool hung = false;                    // killed by the hang guard (timeout)
    std::chrono::milliseconds elapsed{0}; // for a report only: no test judges by it
    // Just before the start, on the steady clock (CLOCK_MONOTONIC, the clock
    // the benchmarks' children report their times on).
    std::chrono::steady_clock::time_point startedAt;
};

struct ProgramOptions {
    std::vector<std::string> argv; // argv[0] is the program's path
    // Added to (or replacing) the inherited variables; LD_LIBRARY_PATH is not
    // inherited, so the library beside the program is found unless set here.
    std::map<std::string, std::string> env;
    std::filesystem::path workDir; // the run's current directory; empty: this one
    // Where its stdout and stderr are kept; empty: both go to /dev/null.
    std::filesystem::path outputDir;
    // Polled while the process runs; when it answers true (an event such as a
    // file showing up, never a time) the process is sent killSignal.
    std::function<bool()> killWhen;
    int killSignal = SIGKILL;
    // A hang guard, far beyond what any run takes: the process is killed and
    // the run marked hung.
    std::chrono::milliseconds timeout = kHangGuard;
    // Run as the unprivileged user nobody (setpriv) when this process is
    // root, so that file permissions bind it; the files it needs must be
    // reachable by that user.
    bool unprivileged = false;
};

// Whether this process runs as root, where permissions bind no one.
bool RunningAsRoot();

// Runs the program with stdin from /dev/null and waits for it; throws when it
// cannot be started. The one way tests and benchmarks start a program.
ProgramRun RunProgram(const ProgramOptions& options);
