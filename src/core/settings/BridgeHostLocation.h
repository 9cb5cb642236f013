#pragma once

#include <string>

inline constexpr const char* kBridgeHostName = "adeduze-gbp-host.exe";

// Where adeduze-gbp-host.exe lies for the program in `programFolder`: beside
// it (a build folder), else in the installed program's private library folder.
std::string BridgeHostPath(const std::string& programFolder);
