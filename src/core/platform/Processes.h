#pragma once

// Process numbers, for names of temporary files and folders that tell which
// process made them.
int CurrentProcessId();

// Whether a process of that number is running now (ours included).
bool ProcessIsRunning(int pid);
