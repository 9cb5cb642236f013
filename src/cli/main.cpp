/*
 * Serves as the command line's entry point: it installs the signal holding, collects the
 * arguments, and hands them to RunCli as C strings together with the standard streams and the
 * terminal flags, returning RunCli's result as the exit status.
 */
#include "cli/CliRun.h"
#include "cli/HeldSignals.h"
#include "platform/ProgramStart.h"

#include <iostream>

int main(int argc, char** argv) {
    InstallHeldSignals();
    const std::vector<std::string> arguments = CommandLineArguments(argc, argv);
    // The pointers point into arguments, which outlives the RunCli call.
    std::vector<const char*> pointers;
    pointers.reserve(arguments.size());
    for (const auto& argument : arguments)
        pointers.push_back(argument.c_str());
    return RunCli(static_cast<int>(pointers.size()), pointers.data(), std::cout, std::cerr,
                  std::cin, StandardInputIsTerminal(), StandardErrorIsTerminal());
}
