/*
 * Creates new files exclusively and fsyncs them, and flushes a folder's entries by fsyncing the
 * folder itself. Both renames go through renameat2 with its no-replace or exchange flag, so the
 * kernel checks and moves in one step.
 */
#include "platform/FolderSwap.h"

#include "platform/posix/WriteAll.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// renameat2 through its system call: glibc before 2.28 has no wrapper.
int RenameAt2(const std::string& from, const std::string& to, unsigned flags) {
    return static_cast<int>(
        ::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags));
}

} // namespace

bool WriteNewFileSynced(const std::string& path, std::span<const uint8_t> bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const bool written = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    // The close result counts, since a write error may first show at close.
    return written && closed;
}

bool SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

RenameOutcome RenameFolderNoReplace(const std::string& from, const std::string& to) {
    if (RenameAt2(from, to, RENAME_NOREPLACE) == 0)
        return RenameOutcome::Done;
    // EEXIST and ENOTEMPTY both mean something is at `to`. Any other errno, including a system
    // without renameat2, is Failed.
    return errno == EEXIST || errno == ENOTEMPTY ? RenameOutcome::TargetExists
                                                 : RenameOutcome::Failed;
}

bool ExchangeFolders(const std::string& a, const std::string& b) {
    // renameat2 either swaps both folders or changes neither.
    return RenameAt2(a, b, RENAME_EXCHANGE) == 0;
}
