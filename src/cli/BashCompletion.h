#pragma once

#include <string>

// The bash completion script of adeduze-cli, made from the command table:
// commands, global and per-command options, and the values of SLOT, port,
// menu, firmware and file arguments.
std::string BashCompletionScript();
