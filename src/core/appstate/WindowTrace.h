#pragma once

#include "phonelink/TraceFile.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

// The program's folder for the files it keeps of its own: on Windows
// %LOCALAPPDATA%\adeduze\; elsewhere $XDG_DATA_HOME/adeduze/ (an absolute
// XDG_DATA_HOME), else ~/.local/share/adeduze/.
std::filesystem::path UserDataFolder();

// The window's trace: adeduze-trace.log in the data folder, appended to across
// runs; past this size it is renewed, the one before kept as adeduze-trace.log.1.
inline constexpr const char* kWindowTraceName = "adeduze-trace.log";
inline constexpr uint64_t kWindowTraceLimit = 10 * 1024 * 1024;

std::filesystem::path WindowTracePath();

// Opens the window's trace, creating the data folder when needed; nullptr
// when it cannot be created, with the message the window shows in `error`.
std::unique_ptr<TraceFile> OpenWindowTrace(std::string& error);
