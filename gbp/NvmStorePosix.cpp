#include "gbp/NvmStore.h"

#include "common/AppError.h"
#include "gbp/PhoneCodes.h"
#include "platform/AtomicSave.h"

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// The parts of the NVM store that touch files, with POSIX calls.
namespace gbp {

namespace {

// Closes a descriptor when it goes out of scope.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// A rename or unlink is durable only once its folder is flushed.
void syncFolder(const std::filesystem::path& folder) {
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
}

} // namespace

int32_t NvmStore::size(uint8_t section, uint8_t file) const {
    struct stat st {};
    if (::stat(slotPath(section, file).c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? kNoSuchFile : kIoError;
    if (!S_ISREG(st.st_mode) || st.st_size > std::numeric_limits<int32_t>::max())
        return kIoError;
    return static_cast<int32_t>(st.st_size);
}

int32_t NvmStore::read(uint8_t section, uint8_t file, std::span<uint8_t> buffer) const {
    if (const int32_t error = checkRegular(section, file))
        return error;
    // Non-blocking, so a file swapped for a FIFO after the check cannot block.
    Fd fd(::open(slotPath(section, file).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        return errno == ENOENT || errno == ENOTDIR ? kNoSuchFile : kIoError;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return kIoError;
    size_t stored = 0;
    while (stored < buffer.size()) {
        const ssize_t n = ::read(fd.get(), buffer.data() + stored, buffer.size() - stored);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return kIoError;
        if (n == 0)
            break;
        stored += static_cast<size_t>(n);
    }
    return static_cast<int32_t>(stored);
}

// The manager's own whole-file save: a temporary file beside the slot
// (S-F.tmp-<process>-<count>), flushed, renamed over it, the folder flushed.
bool ReplaceFileWhole(const std::filesystem::path&, const std::filesystem::path& target,
                      std::span<const uint8_t> bytes) {
    try {
        WriteFileWhole(target.string(), bytes);
        return true;
    } catch (const AppError&) {
        return false;
    }
}

int32_t NvmStore::clear(uint8_t section, uint8_t file) const {
    if (const int32_t error = checkRegular(section, file))
        return error;
    if (::unlink(slotPath(section, file).c_str()) != 0)
        return errno == ENOENT || errno == ENOTDIR ? kNoSuchFile : kIoError;
    syncFolder(nvm_);
    return 0;
}

} // namespace gbp
