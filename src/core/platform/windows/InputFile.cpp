/*
 * Windows form of InputFile. The handle is stored as an integer, turned back by handleOf, and
 * owned by the object. A moved-from object holds INVALID_HANDLE_VALUE, so its destructor closes
 * nothing. read fills the buffer across as many ReadFile calls as it needs.
 */
#include "platform/InputFile.h"

#include "platform/windows/WideText.h"

#include <windows.h>

namespace {

HANDLE handleOf(intptr_t value) {
    return reinterpret_cast<HANDLE>(value);
}

} // namespace

// A folder cannot be opened this way at all, and a pipe or a device is not a
// disk file.
std::optional<InputFile> InputFile::open(const std::string& path) {
    // Sharing read and write lets the file be opened while another process still has it open for
    // writing.
    const HANDLE file =
        ::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    if (::GetFileType(file) != FILE_TYPE_DISK) {
        ::CloseHandle(file);
        return std::nullopt;
    }
    return InputFile(reinterpret_cast<intptr_t>(file));
}

InputFile::InputFile(InputFile&& other) noexcept : handle_(other.handle_) {
    other.handle_ = reinterpret_cast<intptr_t>(INVALID_HANDLE_VALUE);
}

InputFile::~InputFile() {
    if (handleOf(handle_) != INVALID_HANDLE_VALUE)
        ::CloseHandle(handleOf(handle_));
}

std::optional<size_t> InputFile::read(uint8_t* into, size_t count) {
    size_t done = 0;
    while (done < count) {
        const size_t left = count - done;
        // ReadFile takes a 32-bit count, so each call asks for at most 2^30 bytes. A result of 0
        // bytes means end of file, so fewer than `count` come back only there.
        const DWORD chunk = left > 0x40000000 ? 0x40000000 : static_cast<DWORD>(left);
        DWORD got = 0;
        if (!::ReadFile(handleOf(handle_), into + done, chunk, &got, nullptr))
            return std::nullopt;
        if (got == 0)
            break;
        done += got;
    }
    return done;
}
