#include "appstate/Command.h"

#include "appstate/RecoveryStore.h"
#include "common/AppError.h"
#include "common/Texts.h"

#include <exception>

namespace {

// Puts the shared flags back on every way out of a command, an exception of
// any kind included: the running flag cleared, the progress ended, and the
// context menu usable again when the command did not run to its end.
class CommandScope {
  public:
    explicit CommandScope(CommandContext& ctx) : ctx_(ctx) { ctx_.state.commandRunning = true; }
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;
    ~CommandScope() {
        if (!completed)
            ctx_.state.slotMenuEnabled = true;
        ctx_.ui.endProgress();
        ctx_.state.commandRunning = false;
    }
    bool completed = false;

  private:
    CommandContext& ctx_;
};

} // namespace

bool RunCommand(CommandContext& ctx, const std::function<void()>& command) {
    if (ctx.state.commandRunning)
        return false;
    CommandScope scope(ctx);
    if (!ctx.state.recoveryNoticeShown) {
        ctx.state.recoveryNoticeShown = true;
        for (const std::string& notice : RecoveryNotices())
            ctx.ui.showMessage(notice, MessageKind::Recovery);
    }
    // Nothing escapes into the event loop: every error ends the command with
    // its box, after the command's sessions have been closed.
    try {
        command();
        scope.completed = true;
    } catch (const AppError& e) {
        if (e.kind() == AppError::Kind::StandardError)
            ctx.ui.showError(e.what());
        else
            ctx.ui.showMessage(e.what(), MessageKind::Error);
    } catch (const std::exception& e) {
        ctx.ui.showError(e.what());
    }
    return scope.completed;
}

std::optional<PhoneSession> OpenSessionOrReport(CommandContext& ctx) {
    auto session = PhoneSession::open(ctx.link, ctx.state.portNumber());
    if (!session) {
        ctx.ui.showMessage(kCantInitText, MessageKind::Error);
        ctx.state.slotMenuEnabled = true;
    }
    return session;
}
