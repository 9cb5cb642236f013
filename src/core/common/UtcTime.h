#pragma once

#include <chrono>
#include <string>

// A time in UTC as ISO 8601 text to the second: 2026-12-12T15:00:00Z.
std::string UtcTimeText(std::chrono::sys_seconds time);

// The present time so.
std::string UtcNowText();
