/*
 * Opens a path for reading only when it names a regular file, then reads from it until a requested
 * count is filled or the file ends. The object owns the descriptor. The move constructor leaves -1
 * behind, so only one destructor closes it.
 */
#include "platform/InputFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The open itself is non-blocking so that naming a FIFO without a writer
// cannot hang before it is refused.
std::optional<InputFile> InputFile::open(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    // fstat on the open descriptor, not stat on the path, checks exactly what was opened. A
    // folder, FIFO or device is closed again and refused.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    return InputFile(fd);
}

InputFile::InputFile(InputFile&& other) noexcept : handle_(other.handle_) {
    other.handle_ = -1;
}

InputFile::~InputFile() {
    if (handle_ >= 0)
        ::close(static_cast<int>(handle_));
}

std::optional<size_t> InputFile::read(uint8_t* into, size_t count) {
    size_t done = 0;
    while (done < count) {
        // Each call asks only for what is still missing, so a short read is followed by another.
        // EINTR retries, and 0 means end of file, so fewer than `count` bytes come back only at
        // the end of the file.
        const ssize_t got = ::read(static_cast<int>(handle_), into + done, count - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    return done;
}
