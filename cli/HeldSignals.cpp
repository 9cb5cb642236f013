/*
 * Holds SIGINT, SIGTERM and SIGHUP while an InterruptHold is active and exits with 128 plus the
 * signal when the hold ends. Otherwise the signal ends the process as usual.
 */
#include "cli/HeldSignals.h"

#include "appstate/InterruptHold.h"

#include <csignal>
#include <cstdlib>
#include <initializer_list>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t pendingSignal = 0;

void OnInterrupt(int signal) {
    if (InterruptHold::active()) {
        pendingSignal = signal;
        return;
    }
    // Restoring the default action before re-raising lets the process end by the signal itself
    // rather than loop back into this handler.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Runs when the last hold ends, on the command's own thread.
void ExitForHeldSignal() {
    if (pendingSignal != 0)
        std::exit(128 + pendingSignal);
}

} // namespace

void InstallHeldSignals() {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    // For example, SIGINT held during a hold exits with status 130 once the hold is released.
    InterruptHold::setReleaseAction(ExitForHeldSignal);
}
