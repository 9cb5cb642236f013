#pragma once

#include "appstate/AppState.h"
#include "appstate/Command.h"
#include "cli/CliOptions.h"
#include "cli/ConsoleUi.h"
#include "phonelink/PhoneLinkChoice.h"

#include <iosfwd>

// Everything one command of the command line works with.
struct CliContext {
    const CliOptions& options;
    AppState& state;
    CommandContext& ctx;
    ConsoleUi& ui;
    std::ostream& out;
    const bool& sessionOpened;               // some InitGBPMode of this run answered 0
    bool failed = false;                     // the command failed without an ERROR message
    const LoadedPhoneLink* loaded = nullptr; // the library in use, for probe
    const PhoneLinkChoice* choice = nullptr;
};
