#include "platform/FolderSwap.h"

#include "platform/windows/WideText.h"

#include <windows.h>

bool WriteNewFileSynced(const std::string& path, std::span<const uint8_t> bytes) {
    const HANDLE file = ::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool written = true;
    const uint8_t* data = bytes.data();
    size_t left = bytes.size();
    while (written && left > 0) {
        const DWORD chunk = left > 0x40000000 ? 0x40000000 : static_cast<DWORD>(left);
        DWORD done = 0;
        written = ::WriteFile(file, data, chunk, &done, nullptr) && done > 0;
        data += done;
        left -= done;
    }
    written = written && ::FlushFileBuffers(file);
    const bool closed = ::CloseHandle(file);
    return written && closed;
}

// The names of a folder are written through by the renames themselves
// (MOVEFILE_WRITE_THROUGH); there is no flush of a folder to ask for.
bool SyncFolder(const std::string&) {
    return true;
}

// Without MOVEFILE_REPLACE_EXISTING a move never replaces what is there.
RenameOutcome RenameFolderNoReplace(const std::string& from, const std::string& to) {
    if (::MoveFileExW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(), MOVEFILE_WRITE_THROUGH))
        return RenameOutcome::Done;
    const DWORD error = ::GetLastError();
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? RenameOutcome::TargetExists
                                                                       : RenameOutcome::Failed;
}

// Windows has no swap of two names in one step: `b` steps aside under a name
// beside `a`, `a` takes its place and the old folder takes `a`'s name.
bool ExchangeFolders(const std::string& a, const std::string& b) {
    const std::wstring first = WideFromUtf8(a);
    const std::wstring second = WideFromUtf8(b);
    const std::wstring aside = first + L".aside";
    if (!::MoveFileExW(second.c_str(), aside.c_str(), MOVEFILE_WRITE_THROUGH))
        return false;
    if (!::MoveFileExW(first.c_str(), second.c_str(), MOVEFILE_WRITE_THROUGH)) {
        ::MoveFileExW(aside.c_str(), second.c_str(), MOVEFILE_WRITE_THROUGH);
        return false;
    }
    ::MoveFileExW(aside.c_str(), first.c_str(), MOVEFILE_WRITE_THROUGH);
    return true;
}
