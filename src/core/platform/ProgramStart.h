#pragma once

#include <string>
#include <vector>

// What a command-line program needs to know about how it was started.

// The arguments as UTF-8 (on Windows taken from the wide command line, since
// argv is in the ANSI code page there). Also makes the console show UTF-8.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Whether questions can be asked: standard input is a terminal.
bool StandardInputIsTerminal();

// Whether progress can be drawn: standard error is a terminal.
bool StandardErrorIsTerminal();

// The folder holding the running executable, UTF-8, without a trailing separator.
std::string ExecutableFolder();
