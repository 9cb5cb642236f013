#pragma once

// The program's interruptions (Ctrl-C, termination, a closed terminal). While
// `isHeld` answers true one is kept pending instead of ending the program;
// otherwise it ends the program at once, as by default. A closed pipe on the
// output never kills the program.
void InstallInterruptHandlers(bool (*isHeld)());

// The signal number of an interruption kept pending, or 0.
int PendingInterrupt();
