#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

namespace gbp {

// The lock on <phone>/.lock that keeps a phone to one session across
// processes; released when this goes, or when the process dies.
class SessionLock {
  public:
    // 0 with the lock taken, kBusy when another session holds it, kIoError
    // when the lock file cannot be created.
    static int32_t take(const std::filesystem::path& phoneFolder,
                        std::unique_ptr<SessionLock>& lock);
    ~SessionLock();
    SessionLock(const SessionLock&) = delete;
    SessionLock& operator=(const SessionLock&) = delete;

  private:
    explicit SessionLock(intptr_t handle) : handle_(handle) {}
    intptr_t handle_; // a descriptor, or a Windows handle
};

} // namespace gbp
