#include "gbp/SessionLock.h"

#include "gbp/PhoneCodes.h"

#include <windows.h>

namespace gbp {

// LockFileEx on the file's first byte, failing at once when it is held: a
// second handle, even in this process, is refused.
int32_t SessionLock::take(const std::filesystem::path& phoneFolder,
                          std::unique_ptr<SessionLock>& lock) {
    const HANDLE file = ::CreateFileW((phoneFolder / ".lock").c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return kIoError;
    OVERLAPPED at{};
    if (!::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        const DWORD error = ::GetLastError();
        ::CloseHandle(file);
        return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? kBusy : kIoError;
    }
    lock.reset(new SessionLock(reinterpret_cast<intptr_t>(file)));
    return 0;
}

// Closing the handle releases the lock.
SessionLock::~SessionLock() {
    ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

} // namespace gbp
