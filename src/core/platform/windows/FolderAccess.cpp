#include "platform/FolderAccess.h"

#include "platform/windows/WideText.h"

#include <windows.h>

// Windows keeps no write bit for folders that access() could ask: the only
// sure answer is a file created there, removed again when closed.
bool FolderIsWritable(const std::string& folder) {
    const std::wstring probe =
        WideFromUtf8(folder) + L"\\.adeduze-probe-" + std::to_wstring(::GetCurrentProcessId());
    const HANDLE file =
        ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(file);
    return true;
}
