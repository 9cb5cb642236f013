/*
 * Starts a program as a child process and waits for it. Arguments may be wrapped in setpriv. The
 * environment is the inherited one minus LD_LIBRARY_PATH, plus the given changes. posix_spawn
 * redirects stdin from /dev/null and stdout and stderr to files or /dev/null. The parent then
 * polls wait4 every 2 ms, applying killWhen and the timeout, until the child is reaped. Finally it
 * fills ProgramRun with the exit status or signal, peak memory and the captured output.
 */
#include "tests/support/ProgramRun.h"

#include "tests/support/TestFiles.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ; // NOLINT(readability-redundant-declaration): POSIX has programs declare it

namespace fs = std::filesystem;

namespace {

// The std::map sorts the names and keeps one value per name; changes are applied after
// LD_LIBRARY_PATH is erased, so a caller can still set it explicitly.
std::vector<std::string> Environment(const std::map<std::string, std::string>& changes) {
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const auto eq = entry.find('=');
        if (eq != std::string::npos)
            vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    vars.erase("LD_LIBRARY_PATH");
    for (const auto& [name, value] : changes)
        vars[name] = value;
    std::vector<std::string> strings;
    strings.reserve(vars.size());
    for (const auto& [name, value] : vars)
        strings.push_back(name + "=" + value);
    return strings;
}

// The pointers point into strings, so strings must stay alive and unchanged until posix_spawn
// returns; the trailing nullptr ends the array.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (auto& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The command line that runs argv as nobody:nogroup with no other groups.
std::vector<std::string> AsUnprivileged(const std::vector<std::string>& argv) {
    // setpriv becomes argv[0], so the spawn receives a full path as posix_spawn requires.
    std::vector<std::string> wrapped = {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup",
                                        "--clear-groups", "--"};
    wrapped.insert(wrapped.end(), argv.begin(), argv.end());
    return wrapped;
}

} // namespace

bool RunningAsRoot() {
    return ::geteuid() == 0;
}

ProgramRun RunProgram(const ProgramOptions& options) {
    std::vector<std::string> argStrings =
        options.unprivileged && RunningAsRoot() ? AsUnprivileged(options.argv) : options.argv;
    std::vector<std::string> envStrings = Environment(options.env);
    auto argv = Pointers(argStrings);
    auto envp = Pointers(envStrings);

    const bool kept = !options.outputDir.empty();
    const fs::path outPath = kept ? options.outputDir / ".stdout" : fs::path("/dev/null");
    const fs::path errPath = kept ? options.outputDir / ".stderr" : fs::path("/dev/null");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Stdin is /dev/null, so a program that reads input gets end-of-file instead of waiting.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // O_TRUNC clears output left by an earlier run that used the same outputDir.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    if (!options.workDir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.workDir.c_str());
    ProgramRun result;
    const auto start = std::chrono::steady_clock::now();
    result.startedAt = start;
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, argStrings.at(0).c_str(), &actions, nullptr, argv.data(), envp.data());
    // The actions are destroyed before the possible throw so that they are freed in both cases.
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + argStrings[0]);

    int wstatus = 0;
    rusage usage{};
    bool killed = false;
    for (;;) {
        // WNOHANG keeps the loop polling; rusage is filled only once the child is reaped.
        const pid_t done = wait4(pid, &wstatus, WNOHANG, &usage);
        if (done == pid)
            break;
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        // killWhen is asked until it first answers true, and the signal is sent once.
        if (!killed && options.killWhen && options.killWhen()) {
            ::kill(pid, options.killSignal);
            killed = true;
        }
        // After the SIGKILL the loop keeps polling until the child is reaped, so a hung run still
        // gets its signal and rusage.
        if (elapsed > options.timeout && !result.hung) {
            ::kill(pid, SIGKILL);
            result.hung = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    result.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    result.maxRssKb = usage.ru_maxrss;
    // A signaled process leaves status at -1, and an exited one leaves signal at 0.
    if (WIFEXITED(wstatus))
        result.status = WEXITSTATUS(wstatus);
    if (WIFSIGNALED(wstatus))
        result.signal = WTERMSIG(wstatus);
    if (kept) {
        // A missing output file reads as an empty string.
        result.out = ReadText(outPath).value_or("");
        result.err = ReadText(errPath).value_or("");
    }
    return result;
}
