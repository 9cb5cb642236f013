#include "platform/Interrupts.h"

#include <windows.h>

#include <atomic>
#include <csignal>

namespace {

std::atomic<int> pendingSignal{0};
bool (*heldCheck)() = nullptr;

// Runs on a thread of its own; answering TRUE keeps the program running.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    if (heldCheck == nullptr || !heldCheck())
        return FALSE;
    pendingSignal = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? SIGINT : SIGTERM;
    return TRUE;
}

} // namespace

void InstallInterruptHandlers(bool (*isHeld)()) {
    heldCheck = isHeld;
    ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

int PendingInterrupt() {
    return pendingSignal;
}
