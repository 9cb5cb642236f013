/*
 * Implements the NvmStore steps that touch files (size, read, clear) and ReplaceFileWhole with
 * wide-character Windows calls, mapping system errors onto the store's codes. Handle closes each
 * opened handle when it leaves scope. Read and clear first ask checkRegular, so a non-regular slot
 * is refused before it is opened.
 */
#include "gbp/NvmStore.h"

#include "gbp/PhoneCodes.h"

#include <windows.h>

#include <limits>
#include <string>

// The parts of the NVM store that touch files, with wide-character Windows
// calls, answering the same codes as on POSIX.
namespace gbp {

namespace {

// A missing nvm folder gives ERROR_PATH_NOT_FOUND rather than ERROR_FILE_NOT_FOUND; both mean the
// slot has no file, so both become kNoSuchFile.
bool isAbsentError(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Closes a handle when it goes out of scope.
class Handle {
  public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (handle_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }
    // Lets the caller see whether CloseHandle succeeded; the stored handle becomes
    // INVALID_HANDLE_VALUE so the destructor does not close it again.
    bool close() {
        const bool closed = ::CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

  private:
    HANDLE handle_;
};

HANDLE openForReading(const std::filesystem::path& path) {
    return ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

int32_t NvmStore::size(uint8_t section, uint8_t file) const {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(slotPath(section, file).c_str(), GetFileExInfoStandard, &data))
        return isAbsentError(::GetLastError()) ? kNoSuchFile : kIoError;
    // A directory, a nonzero high word (4 GiB or more), or a low word above 2147483647 cannot be
    // answered in an int32_t, so each gives kIoError.
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || data.nFileSizeHigh != 0 ||
        data.nFileSizeLow > static_cast<DWORD>(std::numeric_limits<int32_t>::max()))
        return kIoError;
    return static_cast<int32_t>(data.nFileSizeLow);
}

int32_t NvmStore::read(uint8_t section, uint8_t file, std::span<uint8_t> buffer) const {
    if (const int32_t error = checkRegular(section, file))
        return error;
    Handle handle(openForReading(slotPath(section, file)));
    if (handle.get() == INVALID_HANDLE_VALUE)
        return isAbsentError(::GetLastError()) ? kNoSuchFile : kIoError;
    // A pipe or device put in place of the file after checkRegular is refused here rather than
    // read.
    if (::GetFileType(handle.get()) != FILE_TYPE_DISK)
        return kIoError;
    size_t stored = 0;
    // ReadFile may store fewer bytes than asked, hence the loop; zero bytes read means end of
    // file, so a file shorter than the buffer answers its own size.
    while (stored < buffer.size()) {
        DWORD got = 0;
        if (!::ReadFile(handle.get(), buffer.data() + stored,
                        static_cast<DWORD>(buffer.size() - stored), &got, nullptr))
            return kIoError;
        if (got == 0)
            break;
        stored += got;
    }
    return static_cast<int32_t>(stored);
}

bool ReplaceFileWhole(const std::filesystem::path& folder, const std::filesystem::path& target,
                      std::span<const uint8_t> bytes) {
    const std::wstring prefix = L"." + target.filename().wstring() + L".";
    // The temporary's name joins the process id, the tick count and the attempt number. CREATE_NEW
    // fails with ERROR_FILE_EXISTS when the name is taken, and then the next attempt tries another
    // name, up to 100 attempts.
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path temp =
            folder / (prefix + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                      std::to_wstring(::GetTickCount()) + L"-" + std::to_wstring(attempt));
        Handle handle(::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr));
        if (handle.get() == INVALID_HANDLE_VALUE) {
            if (::GetLastError() == ERROR_FILE_EXISTS)
                continue;
            return false;
        }
        DWORD written = 0;
        // Empty bytes skip WriteFile, so an empty file still replaces the slot; every byte must be
        // written and flushed before the move is tried.
        const bool ok =
            (bytes.empty() || (::WriteFile(handle.get(), bytes.data(),
                                           static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                               written == bytes.size())) &&
            ::FlushFileBuffers(handle.get());
        // The handle is closed before the move, and a failed close counts as failure; on any
        // failure the temporary is deleted and the slot keeps its old bytes.
        if (!handle.close() || !ok ||
            !::MoveFileExW(temp.c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            ::DeleteFileW(temp.c_str());
            return false;
        }
        return true;
    }
    return false;
}

int32_t NvmStore::clear(uint8_t section, uint8_t file) const {
    if (const int32_t error = checkRegular(section, file))
        return error;
    if (!::DeleteFileW(slotPath(section, file).c_str()))
        return isAbsentError(::GetLastError()) ? kNoSuchFile : kIoError;
    return 0;
}

} // namespace gbp
