#include "platform/Interrupts.h"

#include <windows.h>

#include <atomic>
#include <csignal>
#include <cstdlib>

namespace {

std::atomic<int> pendingSignal{0};
bool (*heldCheck)() = nullptr;
std::atomic<int> localSaves{0};

bool Held() {
    return heldCheck != nullptr && heldCheck();
}

// Runs on a thread of its own; answering TRUE keeps the program running.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    if (localSaves.load() == 0 && !Held())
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

LocalSaveInProgress::LocalSaveInProgress() {
    ++localSaves;
}

// A signal kept for a hold of the command's own is left to that hold.
LocalSaveInProgress::~LocalSaveInProgress() {
    if (--localSaves == 0 && pendingSignal != 0 && !Held())
        std::_Exit(128 + pendingSignal);
}
