/*
 * Replaces a file's contents in one step. The bytes go to an exclusively created temporary beside
 * the target, are flushed with fsync and closed, and only then renamed over it. Readers therefore
 * see the old file or the whole new one, and any failure after creation removes the temporary
 * before throwing.
 */
#include "platform/AtomicSave.h"

#include "common/AppError.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// write may take only part of the buffer, so this loops until the length reaches zero. EINTR
// retries, and a zero or failed write returns false rather than spinning.
bool writeAll(int fd, const uint8_t* data, size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

// A temporary name beside the target, created exclusively; the mode is the
// one a new file gets (0666 less the umask).
int createTemporary(const std::string& path, std::string& temp) {
    // The process id and this counter, shared by every call, keep names apart across processes and
    // across saves in one process. Only EEXIST moves on to the next name, at most 100 times.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

void WriteFileWhole(const std::string& path, std::span<const uint8_t> bytes) {
    std::string temp;
    const int fd = createTemporary(path, temp);
    if (fd < 0)
        throw AppError::cannotCreateFile(path);
    const bool written = writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        throw AppError::cannotCreateFile(path);
    }
}
