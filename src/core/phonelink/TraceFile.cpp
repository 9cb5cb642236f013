#include "phonelink/TraceFile.h"

#include "platform/AppendFile.h"

std::string OlderTraceFilePath(const std::string& path) {
    return path + ".1";
}

std::unique_ptr<TraceFile> TraceFile::open(const std::string& path,
                                           std::optional<uint64_t> keepLimit, std::string& error) {
    std::unique_ptr<AppendFile> file =
        path == "-"
            ? AppendFile::standardError()
            : AppendFile::open(path, keepLimit ? AppendFile::Start::Kept : AppendFile::Start::Empty,
                               error);
    if (!file)
        return nullptr;
    return std::unique_ptr<TraceFile>(new TraceFile(std::move(file), path, keepLimit));
}

TraceFile::TraceFile(std::unique_ptr<AppendFile> file, std::string path,
                     std::optional<uint64_t> limit)
    : file_(std::move(file)), path_(std::move(path)), limit_(limit), size_(file_->size()) {}

TraceFile::~TraceFile() = default;

// The size is counted rather than asked of the system, so a line costs one
// system call; it is renewed only at a line's end, so no line is split.
bool TraceFile::write(std::string_view piece) {
    if (!file_->write(piece))
        return false;
    size_ += piece.size();
    if (limit_ && size_ > *limit_ && piece.ends_with('\n') &&
        file_->startNewFile(OlderTraceFilePath(path_)))
        size_ = 0;
    return true;
}
