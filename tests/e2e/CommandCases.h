#pragma once

#include "E2eRun.h"

#include <ostream>
#include <set>
#include <string>
#include <vector>

// Every command of adeduze-cli's command table as the end-to-end tests run
// it, on a phone holding the demo slots and a working folder holding the
// files they use; a command added to the table joins them by itself.
struct CommandCase {
    std::string name; // a label for reports: the command's name, or the name of a variant
    std::vector<std::string> args;
};

// One case per command of the table, in its order, then the variants that
// take other paths through a command (upload --lzo --convert). A command
// whose positional argument the scenario has no value for fails the test
// that asks.
const std::vector<CommandCase>& AllCommands();

// The commands that never call the phone: they work on local files only.
// A new command of that kind is named here, once for every test.
const std::set<std::string>& CommandsWithoutPhone();

// Test names and failure reports show a case by its label.
inline void PrintTo(const CommandCase& command, std::ostream* out) {
    *out << command.name;
}

// The scenario every command case runs in: the demo phone plus 17-19, the
// ranges 18-9..18-10 and 2-17..2-18, and in work() the input files, an older
// copy of every file a command writes there, and two backups: "saved" holds
// slots 18-9, 18-10, 2-18 and 17-19 as the phone holds them, "older" holds
// other contents of 18-10 and 17-19.
void PrepareScenario(const CliSandbox& box);
