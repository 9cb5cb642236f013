#include "platform/Processes.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

int CurrentProcessId() {
    return static_cast<int>(::getpid());
}

// Signal 0 only asks; EPERM means it runs under another user.
bool ProcessIsRunning(int pid) {
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}
