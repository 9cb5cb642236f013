/*
 * Runs one user command at a time and turns an AppError into a shown message. Opening a phone
 * session reports its own failure.
 */
#include "appstate/Command.h"

#include "common/AppError.h"

bool RunCommand(CommandContext& ctx, const std::function<void()>& command) {
    // A second command started while one is running is refused here and returns false without
    // running.
    if (ctx.state.commandRunning)
        return false;
    ctx.state.commandRunning = true;
    bool completed = false;
    try {
        command();
        completed = true;
    } catch (const AppError& e) {
        // A failed command enables the slot menu again.
        ctx.state.slotMenuEnabled = true;
        if (e.kind() == AppError::Kind::StandardError)
            ctx.ui.showError(e.what());
        else
            ctx.ui.showMessage(e.what(), e.caption());
    }
    // Progress is ended and the guard cleared whether the command completed or threw an AppError.
    ctx.ui.endProgress();
    ctx.state.commandRunning = false;
    return completed;
}

std::optional<PhoneSession> OpenSessionOrReport(CommandContext& ctx) {
    auto session = PhoneSession::open(ctx.link, ctx.state.portNumber());
    if (!session) {
        ctx.ui.showMessage("Can't Init GPB Mode", "ERROR");
        ctx.state.slotMenuEnabled = true;
    }
    return session;
}
