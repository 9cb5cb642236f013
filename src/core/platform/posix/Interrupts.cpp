/*
 * Decides what SIGINT, SIGTERM and SIGHUP do. Normally the process ends by the default action at
 * once. While a LocalSaveInProgress exists, or the hold check given to InstallInterruptHandlers
 * answers yes, the signal is only recorded. When the last save finishes, a recorded signal ends
 * the process unless a hold still remains.
 */
#include "platform/Interrupts.h"

#include <atomic>
#include <csignal>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t pendingSignal = 0;
bool (*heldCheck)() = nullptr;
std::atomic<int> localSaves{0};

bool Held() {
    return heldCheck != nullptr && heldCheck();
}

void EndByDefault(int signal) {
    // Resetting to SIG_DFL before raising makes the process die of that signal, so its parent sees
    // the signal and not an ordinary exit status.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void OnInterrupt(int signal) {
    // Only the latest deferred signal is kept; an earlier one is overwritten.
    if (localSaves.load() > 0 || Held()) {
        pendingSignal = signal;
        return;
    }
    EndByDefault(signal);
}

} // namespace

void InstallInterruptHandlers(bool (*isHeld)()) {
    heldCheck = isHeld;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
    // With SIGPIPE ignored, writing to a closed pipe fails with EPIPE instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
}

int PendingInterrupt() {
    return pendingSignal;
}

LocalSaveInProgress::LocalSaveInProgress() {
    ++localSaves;
}

// A signal kept for a hold of the command's own is left to that hold.
LocalSaveInProgress::~LocalSaveInProgress() {
    if (--localSaves == 0 && pendingSignal != 0 && !Held())
        EndByDefault(pendingSignal);
}
