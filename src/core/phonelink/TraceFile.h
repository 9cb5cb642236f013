#pragma once

#include "phonelink/PhoneTrace.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class AppendFile;

// The file a trace is written to, as a PhoneTrace::Writer. With a size limit,
// once a line has taken the file past it the file becomes `path` + ".1"
// (replacing the one kept before) and the trace goes on in a new empty file.
class TraceFile {
  public:
    // `path` "-" is standard error. The file is emptied first unless
    // `keepLimit` is set: then it is kept, appended to and renewed past that
    // many bytes. nullptr when it cannot be opened; `error` then says why.
    static std::unique_ptr<TraceFile> open(const std::string& path,
                                           std::optional<uint64_t> keepLimit, std::string& error);
    ~TraceFile();
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    bool write(std::string_view piece);
    // The writer a PhoneTrace takes; this file must outlive it.
    PhoneTrace::Writer writer() {
        return [this](std::string_view piece) { return write(piece); };
    }

  private:
    TraceFile(std::unique_ptr<AppendFile> file, std::string path, std::optional<uint64_t> limit);
    std::unique_ptr<AppendFile> file_;
    std::string path_;
    std::optional<uint64_t> limit_;
    uint64_t size_ = 0;
};

// The older file a trace file with a size limit keeps.
std::string OlderTraceFilePath(const std::string& path);
