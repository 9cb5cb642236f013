#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

// A helper program started with pipes to its standard input and output (its
// standard error goes to the null device), found by the PATH. When this goes,
// its input is closed, which ends it; one that lingers is killed.
// POSIX only: the Windows programs call their libraries directly.
class HostProcess {
  public:
    using Deadline = std::optional<std::chrono::steady_clock::time_point>;

    // nullptr when it cannot be started; `notFound` tells whether the program
    // is not on the PATH, `reason` the system's text.
    static std::unique_ptr<HostProcess>
    start(const std::vector<std::string>& arguments,
          const std::vector<std::pair<std::string, std::string>>& environment, bool& notFound,
          std::string& reason);
    ~HostProcess();
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    // Writes the bytes whole; false when the program has gone.
    bool writeAll(std::span<const uint8_t> bytes);
    // Fills the span whole; false when the program's output ended, failed or
    // the deadline passed first.
    bool readExact(std::span<uint8_t> bytes, Deadline deadline = std::nullopt);

  private:
    HostProcess(int pid, int input, int output) : pid_(pid), input_(input), output_(output) {}
    int pid_;
    int input_;
    int output_;
};
