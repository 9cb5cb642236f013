/*
 * Runs a measured program to its end through the tests' runner, then gathers its start time and
 * its report. It also finds the executable's folder.
 */
#include "bench/ChildProcess.h"

#include "tests/support/ProgramRun.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

std::optional<ChildRun> RunChild(const std::vector<std::string>& argv,
                                 const std::map<std::string, std::string>& env,
                                 const std::string& reportPath, double timeoutSeconds) {
    // Removing any old report first means that text read afterwards came from this run. A file
    // that was never written reads as empty text.
    std::filesystem::remove(reportPath);
    ProgramOptions options;
    options.argv = argv;
    options.env = env;
    // Seconds become whole milliseconds by truncation, so 30 gives 30000 and 0.0005 gives 0.
    options.timeout = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::duration<double>(timeoutSeconds));
    const ProgramRun run = RunProgram(options);
    // A non-zero exit status or a killed program gives no result, even when a report was written.
    if (run.status != 0 || run.hung)
        return std::nullopt;

    ChildRun child;
    // The steady clock is CLOCK_MONOTONIC, which MonotonicNanoseconds() reads.
    child.startedAt =
        std::chrono::duration_cast<std::chrono::nanoseconds>(run.startedAt.time_since_epoch())
            .count();
    std::ifstream in(reportPath);
    std::ostringstream text;
    text << in.rdbuf();
    child.report = text.str();
    return child;
}

std::string ExecutableDir() {
    // Reads the Linux /proc link of the running process.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}
