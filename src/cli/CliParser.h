#pragma once

#include "cli/CliOptions.h"

#include <CLI/CLI.hpp>

// Declares every option and command of adeduze-cli on `app`, storing into
// `options`. SLOT and --autorun values are checked while parsing; --firmware
// is checked against the firmware list by the caller.
void ConfigureCli(CLI::App& app, CliOptions& options);
