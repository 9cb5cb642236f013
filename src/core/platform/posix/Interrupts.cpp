#include "platform/Interrupts.h"

#include <csignal>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t pendingSignal = 0;
bool (*heldCheck)() = nullptr;

void OnInterrupt(int signal) {
    if (heldCheck != nullptr && heldCheck()) {
        pendingSignal = signal;
        return;
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

void InstallInterruptHandlers(bool (*isHeld)()) {
    heldCheck = isHeld;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

int PendingInterrupt() {
    return pendingSignal;
}
