#pragma once

// The command line's interruptions: SIGINT, SIGTERM and SIGHUP end the
// program at once (as by default) unless an InterruptHold lives, while a slot
// is erased or being written. Then the signal waits until the write-back and
// its check have ended, and the program exits with 128 + the signal number.
// SIGPIPE is ignored: a closed pipe on the output never kills a write.
void InstallHeldSignals();
