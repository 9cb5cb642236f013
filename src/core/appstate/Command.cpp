#include "appstate/Command.h"

#include "appstate/RecoveryStore.h"
#include "common/AppError.h"
#include "common/Texts.h"
#include "phonelink/PhoneTrace.h"

#include <exception>

namespace {

// Puts the shared flags back on every way out of a command, an exception of
// any kind included: the running flag cleared, the progress ended, and the
// context menu usable again when the command did not run to its end. The
// trace's command lines open and close with it.
class CommandScope {
  public:
    CommandScope(CommandContext& ctx, std::string_view name) : ctx_(ctx), name_(name) {
        ctx_.state.commandRunning = true;
        if (ctx_.trace)
            ctx_.trace->commandBegins(name_);
    }
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;
    ~CommandScope() {
        if (!completed)
            ctx_.state.slotMenuEnabled = true;
        ctx_.ui.endProgress();
        ctx_.state.commandRunning = false;
        if (ctx_.trace)
            ctx_.trace->commandEnds(name_);
    }
    bool completed = false;

  private:
    CommandContext& ctx_;
    std::string_view name_;
};

} // namespace

bool RunCommand(CommandContext& ctx, const std::function<void()>& command, std::string_view name) {
    if (ctx.state.commandRunning)
        return false;
    CommandScope scope(ctx, name);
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
