#pragma once

#include <string>

// Hands a file to the desktop's viewer for its type and returns at once; the
// viewer runs on its own and its output never reaches ours. The path is UTF-8
// and absolute.
void OpenWithDesktopViewer(const std::string& path);
