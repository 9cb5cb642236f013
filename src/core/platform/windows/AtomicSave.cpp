/*
 * Replaces a file's contents in one step. The bytes go into a new temporary file beside the target
 * and are flushed to disk; then the temporary is moved over the target, so a reader sees either
 * the old file or the whole new one. A LocalSaveInProgress lives through the save, so an interrupt
 * meanwhile waits until it ends. Any failure removes the temporary and throws AppError with the
 * system's reason.
 */
#include "platform/AtomicSave.h"

#include "common/AppError.h"
#include "platform/Interrupts.h"
#include "platform/windows/WideText.h"

#include <windows.h>

#include <atomic>
#include <string>
#include <system_error>

namespace {

bool writeAll(HANDLE file, const uint8_t* data, size_t length) {
    while (length > 0) {
        const DWORD chunk = length > 0x40000000 ? 0x40000000 : static_cast<DWORD>(length);
        DWORD written = 0;
        if (!::WriteFile(file, data, chunk, &written, nullptr) || written == 0)
            return false;
        data += written;
        length -= written;
    }
    return true;
}

// A temporary name beside the target, created exclusively.
HANDLE createTemporary(const std::wstring& path, std::wstring& temp) {
    static std::atomic<unsigned> counter{0};
    // CREATE_NEW fails with ERROR_FILE_EXISTS when the name is taken, and the counter then gives
    // the next name, e.g. "a.dat.tmp-4120-1", then "-2". Any other failure returns at once. After
    // 100 taken names the result is INVALID_HANDLE_VALUE.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = path + L".tmp-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
               std::to_wstring(++counter);
        const HANDLE file = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
        if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return INVALID_HANDLE_VALUE;
}

// The system's words for the last error of this thread.
std::string SystemReason() {
    return std::system_category().message(static_cast<int>(::GetLastError()));
}

} // namespace

void WriteFileWhole(const std::string& path, std::span<const uint8_t> bytes) {
    const LocalSaveInProgress saving;
    const std::wstring target = WideFromUtf8(path);
    std::wstring temp;
    const HANDLE file = createTemporary(target, temp);
    if (file == INVALID_HANDLE_VALUE)
        throw AppError::cannotCreateFile(path, SystemReason());
    // The flush comes before the move, so the data is on disk before the target name points at it.
    const bool written = writeAll(file, bytes.data(), bytes.size()) && ::FlushFileBuffers(file);
    // The handle is closed before the move because the temporary was opened with no sharing, which
    // blocks renaming it while open.
    const bool closed = ::CloseHandle(file);
    if (!written || !closed ||
        !::MoveFileExW(temp.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        // The reason is read before DeleteFileW, which would replace this thread's last error.
        const std::string reason = SystemReason();
        ::DeleteFileW(temp.c_str());
        throw AppError::cannotCreateFile(path, reason);
    }
}
