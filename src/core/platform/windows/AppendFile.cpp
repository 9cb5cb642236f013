/*
 * Appends text to a file or to standard error, and can rotate the file: the current file is
 * renamed to an older name and a fresh one is opened under the original path. Handle holds the
 * Windows handle and whether this object closes it. Standard error's handle is borrowed, so it is
 * never closed or rotated. open refuses a folder and turns any open failure into a message that
 * starts with the path.
 */
#include "platform/AppendFile.h"

#include "platform/windows/WideText.h"

#include <windows.h>

struct AppendFile::Handle {
    HANDLE file = INVALID_HANDLE_VALUE;
    // False only for the borrowed standard error handle; the destructor and startNewFile both
    // check it.
    bool owned = true;
};

namespace {

// Others may read the file while it is written, and rename it.
HANDLE OpenForAppending(const std::string& path, bool empty) {
    // Start::Empty creates or truncates (CREATE_ALWAYS). Otherwise an existing file is kept, and
    // FILE_APPEND_DATA sends every write to its end.
    return ::CreateFileW(WideFromUtf8(path).c_str(), FILE_APPEND_DATA,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         empty ? CREATE_ALWAYS : OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::string SystemErrorText(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // With no system text this becomes "error 5" for code 5. Trailing line breaks and periods are
    // then stripped so the text reads well after "path: ".
    std::wstring message =
        length > 0 ? std::wstring(text, length) : L"error " + std::to_wstring(code);
    ::LocalFree(text);
    while (!message.empty() &&
           (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.'))
        message.pop_back();
    return Utf8FromWide(message);
}

} // namespace

AppendFile::AppendFile(std::string path, std::unique_ptr<Handle> handle)
    : path_(std::move(path)), handle_(std::move(handle)) {}

AppendFile::~AppendFile() {
    if (handle_->owned && handle_->file != INVALID_HANDLE_VALUE)
        ::CloseHandle(handle_->file);
}

std::unique_ptr<AppendFile> AppendFile::open(const std::string& path, Start start,
                                             std::string& error) {
    const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(path).c_str());
    // A path that does not exist yet gives INVALID_FILE_ATTRIBUTES and passes through, so
    // CreateFileW can create it.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        error = path + ": is a folder";
        return nullptr;
    }
    const HANDLE file = OpenForAppending(path, start == Start::Empty);
    if (file == INVALID_HANDLE_VALUE) {
        error = path + ": " + SystemErrorText(::GetLastError());
        return nullptr;
    }
    return std::unique_ptr<AppendFile>(
        new AppendFile(path, std::make_unique<Handle>(Handle{file, true})));
}

std::unique_ptr<AppendFile> AppendFile::standardError() {
    // The path "-" only labels standard error. If there is no standard error, write fails its
    // INVALID_HANDLE_VALUE check and size reports 0.
    return std::unique_ptr<AppendFile>(new AppendFile(
        "-", std::make_unique<Handle>(Handle{::GetStdHandle(STD_ERROR_HANDLE), false})));
}

bool AppendFile::write(std::string_view text) {
    const char* data = text.data();
    size_t length = text.size();
    while (length > 0) {
        // WriteFile takes a 32-bit count, so text goes out in pieces of at most 2^30 bytes; 3 GiB
        // becomes three calls. A write of zero bytes counts as failure, so the loop cannot spin
        // forever.
        const DWORD chunk = length > 0x40000000 ? 0x40000000 : static_cast<DWORD>(length);
        DWORD written = 0;
        if (handle_->file == INVALID_HANDLE_VALUE ||
            !::WriteFile(handle_->file, data, chunk, &written, nullptr) || written == 0)
            return false;
        data += written;
        length -= written;
    }
    return true;
}

uint64_t AppendFile::size() const {
    LARGE_INTEGER size{};
    // A console or pipe has no size, so it reports 0, the same as a failed query.
    if (handle_->file == INVALID_HANDLE_VALUE || ::GetFileType(handle_->file) != FILE_TYPE_DISK ||
        !::GetFileSizeEx(handle_->file, &size))
        return 0;
    return static_cast<uint64_t>(size.QuadPart);
}

// Windows renames an open file only when it was opened with FILE_SHARE_DELETE,
// which it was; the new file is opened before the old handle is closed.
bool AppendFile::startNewFile(const std::string& olderPath) {
    if (!handle_->owned ||
        !::MoveFileExW(WideFromUtf8(path_).c_str(), WideFromUtf8(olderPath).c_str(),
                       MOVEFILE_REPLACE_EXISTING))
        return false;
    // The original path is opened empty. If that fails, the old handle stays open on the renamed
    // file and later writes still go there.
    const HANDLE file = OpenForAppending(path_, true);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(handle_->file);
    handle_->file = file;
    return true;
}
