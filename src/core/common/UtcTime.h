#pragma once

#include <string>

// The present time in UTC as ISO 8601 text to the second: 2026-12-12T15:00:00Z.
std::string UtcNowText();
