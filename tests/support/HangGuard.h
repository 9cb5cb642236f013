#pragma once

#include <chrono>

// How long a test waits for something that must happen before it calls the
// wait a hang: far beyond what the slowest machine takes, so it never judges
// speed, only that the thing happened at all.
constexpr std::chrono::milliseconds kHangGuard{60000};
// The same in the whole milliseconds that Qt's waits take.
constexpr int kHangGuardMs = static_cast<int>(kHangGuard.count());
