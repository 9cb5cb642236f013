#pragma once

#include "tests/support/ProgramRun.h"

#include <filesystem>
#include <optional>

// Permissions bind no one when the tests run as root (CI does); these let a
// test of a refused, unreadable file run its program as the user nobody then.

// Gives the folder and everything in it to nobody:nogroup when this process
// is root, so that a run with ProgramOptions::unprivileged can use it.
void HandToUnprivilegedUser(const std::filesystem::path& folder);

// When this process is root: runs the current test again, in a child process
// of this test program as nobody, and answers that run; nullopt when this
// process is not root, and the test goes on in it.
std::optional<ProgramRun> RerunCurrentTestUnprivileged();

// Whether a rerun passed its one test (and did not skip it).
bool RerunPassed(const ProgramRun& run);
