/*
 * Sends each piece straight to write(2) through WriteAll on an O_APPEND descriptor, with no buffer
 * in the process. Handle holds the descriptor and whether this object closes it; standard error is
 * borrowed, so it is never closed or renamed. startNewFile renames the current path and opens a
 * fresh file, switching descriptors only once the new one is open.
 */
#include "platform/AppendFile.h"

#include "platform/posix/WriteAll.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

struct AppendFile::Handle {
    // -1 means no descriptor; write and size both check for it.
    int fd = -1;
    bool owned = true;
};

namespace {

// Opened without blocking so that a FIFO nobody reads fails (ENXIO) instead
// of hanging the program; writes then block again as usual.
int OpenForAppending(const std::string& path, bool empty) {
    // The file is created with mode 0666 less the umask.
    const int flags =
        O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | (empty ? O_TRUNC : 0);
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0)
        return -1;
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) < 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

AppendFile::AppendFile(std::string path, std::unique_ptr<Handle> handle)
    : path_(std::move(path)), handle_(std::move(handle)) {}

AppendFile::~AppendFile() {
    if (handle_->owned && handle_->fd >= 0)
        ::close(handle_->fd);
}

std::unique_ptr<AppendFile> AppendFile::open(const std::string& path, Start start,
                                             std::string& error) {
    struct stat existing {};
    // A folder gets its own message before any open is tried.
    if (::stat(path.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
        error = path + ": is a folder";
        return nullptr;
    }
    const int fd = OpenForAppending(path, start == Start::Empty);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<AppendFile>(
        new AppendFile(path, std::make_unique<Handle>(Handle{fd, true})));
}

std::unique_ptr<AppendFile> AppendFile::standardError() {
    return std::unique_ptr<AppendFile>(
        new AppendFile("-", std::make_unique<Handle>(Handle{STDERR_FILENO, false})));
}

bool AppendFile::write(std::string_view text) {
    return handle_->fd >= 0 &&
           WriteAll(handle_->fd, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

uint64_t AppendFile::size() const {
    struct stat status {};
    if (handle_->fd < 0 || ::fstat(handle_->fd, &status) != 0 || !S_ISREG(status.st_mode))
        return 0;
    return static_cast<uint64_t>(status.st_size);
}

bool AppendFile::startNewFile(const std::string& olderPath) {
    // The borrowed standard error is never renamed.
    if (!handle_->owned || std::rename(path_.c_str(), olderPath.c_str()) != 0)
        return false;
    const int fd = OpenForAppending(path_, true);
    if (fd < 0)
        return false;
    ::close(handle_->fd);
    handle_->fd = fd;
    return true;
}
