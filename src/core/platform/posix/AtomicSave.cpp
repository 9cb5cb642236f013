#include "platform/AtomicSave.h"

#include "common/AppError.h"
#include "platform/posix/WriteAll.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A temporary name beside the target, created exclusively; the mode is the
// one a new file gets (0666 less the umask).
int createTemporary(const std::string& path, std::string& temp) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The file a save replaces. A symbolic link is followed to the file it names,
// so the link stays a link. Anything there that is not a regular file (a
// folder, a device, a FIFO, a socket) is refused before it is opened: opening
// a FIFO would block, and renaming over a device or folder would replace it.
std::string FileToReplace(const std::string& path) {
    struct stat target {};
    if (::stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode))
        throw AppError::cannotCreateFile(path);
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char* resolved = ::realpath(path.c_str(), nullptr)) {
            std::string real = resolved;
            std::free(resolved);
            return real;
        }
    }
    return path;
}

// A rename is durable only once its folder is flushed. The file is already in
// place by then, so a folder that cannot be flushed fails nothing.
void SyncFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void WriteFileWhole(const std::string& path, std::span<const uint8_t> bytes) {
    const std::string target = FileToReplace(path);
    std::string temp;
    const int fd = createTemporary(target, temp);
    if (fd < 0)
        throw AppError::cannotCreateFile(path);
    // A file that was there keeps its permissions.
    struct stat old {};
    const bool kept = ::stat(target.c_str(), &old) != 0 || ::fchmod(fd, old.st_mode & 07777) == 0;
    const bool written = kept && WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        throw AppError::cannotCreateFile(path);
    }
    SyncFolderOf(target);
}
