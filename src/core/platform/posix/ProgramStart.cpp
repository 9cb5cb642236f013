/*
 * Gives the command line as strings, tells whether standard input and standard error are
 * terminals, and finds the folder of the running executable.
 */
#include "platform/ProgramStart.h"

#include <filesystem>
#include <unistd.h>

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

bool StandardInputIsTerminal() {
    return ::isatty(STDIN_FILENO) == 1;
}

bool StandardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

std::string ExecutableFolder() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // The /proc/self/exe link names the executable; when it cannot be read, "." (the current
    // folder) is returned.
    return ec ? std::string(".") : self.parent_path().string();
}
