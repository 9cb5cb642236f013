#pragma once

#include <chrono>

// How long a test waits for something that must happen before it calls the
// wait a hang: far beyond what the slowest machine takes, so it never judges
// speed, only that the thing happened at all.
constexpr std::chrono::milliseconds kHangGuard{60000};
