#include "platform/AtomicSave.h"

#include "common/AppError.h"
#include "platform/Interrupts.h"
#include "platform/posix/WriteAll.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <string_view>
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
        throw AppError::cannotCreateFile(path, S_ISDIR(target.st_mode) ? "Is a directory"
                                                                       : "Not a regular file");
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
// The folder a path names a file in.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

void SyncFolderOf(const std::string& path) {
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The process id of a temporary name a save makes ("NAME.tmp-PID-N"), or 0.
pid_t TemporaryOwner(std::string_view name) {
    const size_t mark = name.rfind(".tmp-");
    if (mark == std::string_view::npos)
        return 0;
    const std::string_view rest = name.substr(mark + 5);
    const size_t dash = rest.find('-');
    const auto digits = [](std::string_view part) {
        return !part.empty() && part.size() <= 9 &&
               part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (dash == std::string_view::npos || !digits(rest.substr(0, dash)) ||
        !digits(rest.substr(dash + 1)))
        return 0;
    return static_cast<pid_t>(std::stol(std::string(rest.substr(0, dash))));
}

// A save that was killed leaves its temporary file beside the target: the
// next save into that folder removes those whose process is gone.
void RemoveAbandonedTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t owner = TemporaryOwner(entry->d_name);
        if (owner <= 0 || owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH)
            continue;
        const std::string path = folder + "/" + entry->d_name;
        struct stat file {};
        if (::lstat(path.c_str(), &file) == 0 && S_ISREG(file.st_mode))
            ::unlink(path.c_str());
    }
    ::closedir(dir);
}

} // namespace

void WriteFileWhole(const std::string& path, std::span<const uint8_t> bytes) {
    const LocalSaveInProgress saving;
    const std::string target = FileToReplace(path);
    RemoveAbandonedTemporaries(FolderOf(target));
    std::string temp;
    const int fd = createTemporary(target, temp);
    if (fd < 0)
        throw AppError::cannotCreateFile(path, errno);
    // A file that was there keeps its permissions.
    struct stat old {};
    const bool kept = ::stat(target.c_str(), &old) != 0 || ::fchmod(fd, old.st_mode & 07777) == 0;
    const bool written = kept && WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temp.c_str(), target.c_str()) != 0) {
        const int reason = errno;
        ::unlink(temp.c_str());
        throw AppError::cannotCreateFile(path, reason);
    }
    SyncFolderOf(target);
}
