#pragma once

// The program's interruptions (Ctrl-C, termination, a closed terminal). While
// `isHeld` answers true one is kept pending instead of ending the program;
// otherwise it ends the program at once, as by default. A closed pipe on the
// output never kills the program.
void InstallInterruptHandlers(bool (*isHeld)());

// The signal number of an interruption kept pending, or 0.
int PendingInterrupt();

// A local save under way (a temporary file or a hidden folder beside its
// target): an interruption that arrives meanwhile waits until the save has
// ended, its temporary renamed into place or removed, and then ends the
// program as it would have at once. Nested saves count.
class LocalSaveInProgress {
  public:
    LocalSaveInProgress();
    ~LocalSaveInProgress();
    LocalSaveInProgress(const LocalSaveInProgress&) = delete;
    LocalSaveInProgress& operator=(const LocalSaveInProgress&) = delete;
};
