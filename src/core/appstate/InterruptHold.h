#pragma once

// Stretches of a command that an interruption must not cut: a slot erased or
// being written, until the write and its check have ended. The command line
// holds SIGINT, SIGTERM and SIGHUP through them (see cli/); the window has
// nothing to hold. Nested holds count; the last one to end runs the release
// action, if one is set.
class InterruptHold {
  public:
    InterruptHold();
    ~InterruptHold();
    InterruptHold(const InterruptHold&) = delete;
    InterruptHold& operator=(const InterruptHold&) = delete;

    // True while any hold lives.
    static bool active();
    // Run when the last hold ends (the command line exits there for a held signal).
    static void setReleaseAction(void (*action)());
};
