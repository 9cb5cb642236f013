/*
 * Hands a file to the shell's "open" action, which shows it in the program tied to its type; the
 * outcome is not checked.
 */
#include "platform/DesktopViewer.h"

#include "platform/windows/WideText.h"

#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

void OpenWithDesktopViewer(const std::string& path) {
    ::ShellExecuteW(nullptr, L"open", WideFromUtf8(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
