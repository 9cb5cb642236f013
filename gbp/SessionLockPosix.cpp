#include "gbp/SessionLock.h"

#include "gbp/PhoneCodes.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace gbp {

// An advisory flock: a second descriptor, even in this process, is refused.
int32_t SessionLock::take(const std::filesystem::path& phoneFolder,
                          std::unique_ptr<SessionLock>& lock) {
    const int fd = ::open((phoneFolder / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return kIoError;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? kBusy : kIoError;
    }
    lock.reset(new SessionLock(fd));
    return 0;
}

// Closing the descriptor releases the lock.
SessionLock::~SessionLock() {
    ::close(static_cast<int>(handle_));
}

} // namespace gbp
