/*
 * Gives the current process id and tells whether a process with a given id is still running.
 */
#include "platform/Processes.h"

#include <windows.h>

int CurrentProcessId() {
    return static_cast<int>(::GetCurrentProcessId());
}

bool ProcessIsRunning(int pid) {
    if (pid <= 0)
        return false;
    const HANDLE process =
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    // A process that exists but refuses access counts as running; any other failure to open it
    // means there is no such process.
    if (process == nullptr)
        return ::GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    // A process that has ended reports its exit code instead of STILL_ACTIVE.
    const bool running = ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    ::CloseHandle(process);
    return running;
}
