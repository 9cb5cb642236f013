/*
 * Creates the Qt core application, installs the held signals, then runs one command over the
 * standard streams.
 */
#include "cli/CliRun.h"
#include "cli/HeldSignals.h"

#include <QCoreApplication>

#include <iostream>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    InstallHeldSignals();
    // The two flags report whether stdin and stderr are terminals.
    return RunCli(argc, argv, std::cout, std::cerr, std::cin, isatty(STDIN_FILENO) == 1,
                  isatty(STDERR_FILENO) == 1);
}
