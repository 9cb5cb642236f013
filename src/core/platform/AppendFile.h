#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// A file written a piece at a time, each piece handed to the system at once
// (no buffer in the process), so that whatever was written before a crash or
// a kill is in the file. The path is UTF-8.
class AppendFile {
  public:
    enum class Start { Empty, Kept };

    // Opens (creating) the file for writing at its end: emptied first, or its
    // bytes kept. A FIFO without a reader is refused at once rather than
    // waited for. nullptr when it cannot be opened; `error` then says why.
    static std::unique_ptr<AppendFile> open(const std::string& path, Start start,
                                            std::string& error);
    // The process's standard error.
    static std::unique_ptr<AppendFile> standardError();

    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Writes every byte; false when the system refused some.
    bool write(std::string_view text);
    // The bytes in the file (0 for anything that is not a regular file).
    uint64_t size() const;
    // Renames the file to `olderPath`, replacing a file there, and goes on in
    // a new empty file of the old name. False when either step failed; the
    // pieces then go on into whichever file is open.
    bool startNewFile(const std::string& olderPath);

  private:
    struct Handle;
    AppendFile(std::string path, std::unique_ptr<Handle> handle);
    std::string path_;
    std::unique_ptr<Handle> handle_;
};
