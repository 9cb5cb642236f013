#include "cli/HeldSignals.h"

#include "appstate/InterruptHold.h"
#include "platform/Interrupts.h"

#include <cstdlib>

namespace {

// Runs when the last hold ends, on the command's own thread.
void ExitForHeldSignal() {
    if (const int signal = PendingInterrupt(); signal != 0)
        std::exit(128 + signal);
}

} // namespace

void InstallHeldSignals() {
    InstallInterruptHandlers(&InterruptHold::active);
    InterruptHold::setReleaseAction(ExitForHeldSignal);
}
