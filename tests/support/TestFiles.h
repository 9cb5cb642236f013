#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Test files written and read whole; writing creates the missing folders.
void WriteBytes(const std::filesystem::path& path, const Bytes& bytes);
void WriteText(const std::filesystem::path& path, const std::string& text);
// The bytes of a regular file, or nullopt when there is none.
std::optional<Bytes> ReadBytes(const std::filesystem::path& path);
// The same as text.
std::optional<std::string> ReadText(const std::filesystem::path& path);

// A new folder under the system's temporary folder, removed with everything
// in it (also what a test made unreadable) when the object goes.
class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& prefix = "adeduze");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// Makes a folder the current directory for the life of the object, then
// returns to the one before.
class CurrentDirectory {
  public:
    explicit CurrentDirectory(const std::filesystem::path& dir);
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;
    ~CurrentDirectory();

  private:
    std::filesystem::path previous_;
};
