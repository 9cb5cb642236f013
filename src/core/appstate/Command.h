#pragma once

#include "appstate/AppState.h"
#include "common/Ui.h"
#include "phonelink/PhoneLink.h"
#include "phonelink/PhoneSession.h"

#include <functional>
#include <optional>
#include <string_view>

class PhoneTrace;

// What every command works with: the shared state, the phone link and the
// person; and the trace, when one is written, which gets a line as each
// command begins and ends.
struct CommandContext {
    AppState& state;
    const PhoneLink& link;
    Ui& ui;
    PhoneTrace* trace = nullptr;
};

// Runs one command to its end. A command started while another runs (from a
// button clicked while a message box of the first is open) is ignored. An
// AppError ends the command: it is shown through Ui, the sessions it opened
// are closed by their destructors and SlotMenuEnabled is set again. Any other
// std::exception ends it the same way, shown in the standard error box with
// its text. The running flag is cleared on every way out.
// With a trace, `name` names the command in its lines: the line it begins
// with, and the line it ends with, which carries the last message it showed
// (an ignored command writes none).
// Returns false when the command was ignored or ended by an error.
bool RunCommand(CommandContext& ctx, const std::function<void()>& command,
                std::string_view name = "command");

// Opens a session on the chosen port. On failure shows "Can't Init GPB Mode"
// (caption "ERROR"), sets SlotMenuEnabled and returns nullopt.
std::optional<PhoneSession> OpenSessionOrReport(CommandContext& ctx);
