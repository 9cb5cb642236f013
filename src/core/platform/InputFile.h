#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// A regular file opened for reading, closed on every way out. Anything else
// (a folder, a FIFO, a device) is refused: it could block, never end or hold
// no bytes. The path is UTF-8.
class InputFile {
  public:
    // nullopt when the file cannot be opened or is not a regular file.
    static std::optional<InputFile> open(const std::string& path);
    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&&) = delete;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    // Up to `count` bytes into `into`; fewer only at the end of the file.
    // nullopt on a read error.
    std::optional<size_t> read(uint8_t* into, size_t count);

  private:
    explicit InputFile(intptr_t handle) : handle_(handle) {}
    intptr_t handle_; // a descriptor, or a Windows handle
};
