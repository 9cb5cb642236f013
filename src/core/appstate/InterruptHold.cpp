/*
 * Keeps a process-wide atomic count of live holds, plus a release action that runs in whichever
 * destructor brings the count back to zero.
 */
#include "appstate/InterruptHold.h"

#include <atomic>

namespace {
std::atomic<int> holds{0};
std::atomic<void (*)()> releaseAction{nullptr};
} // namespace

InterruptHold::InterruptHold() {
    ++holds;
}

InterruptHold::~InterruptHold() {
    if (--holds == 0) {
        if (auto action = releaseAction.load())
            action();
    }
}

bool InterruptHold::active() {
    return holds.load() > 0;
}

void InterruptHold::setReleaseAction(void (*action)()) {
    releaseAction.store(action);
}
