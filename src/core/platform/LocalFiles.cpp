/*
 * Wraps std::filesystem to take and give UTF-8 paths, turning every error code into a plain result
 * (false, nullopt, a PathKind or a ReadProblem) instead of an exception. ReadFileWhole uses
 * KindOfPath to refuse anything but a regular file before InputFile opens it. It then reads
 * through InputFile into a buffer one byte longer than the limit.
 */
#include "platform/LocalFiles.h"

#include "platform/InputFile.h"
#include "platform/Utf8Path.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Deeper chains than this are loops.
constexpr int kMostLinksFollowed = 40;

} // namespace

// fs::status follows links. A status that cannot be read at all is neither found nor known, so
// fs::exists is false and the path reports Missing.
PathKind KindOfPath(const std::string& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(PathFromUtf8(path), ec);
    if (!fs::exists(status))
        return PathKind::Missing;
    if (fs::is_regular_file(status))
        return PathKind::File;
    return fs::is_directory(status) ? PathKind::Folder : PathKind::Other;
}

std::string FollowLinks(const std::string& path) {
    fs::path current = PathFromUtf8(path);
    // The walk stops after 40 links, so a loop yields the path reached at that point. A relative
    // target is joined to the link's folder: "/a/b" naming "c" becomes "/a/c".
    for (int step = 0; step < kMostLinksFollowed; ++step) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(current, ec)))
            break;
        const fs::path target = fs::read_symlink(current, ec);
        // A link that cannot be read ends the walk at that link.
        if (ec)
            break;
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return Utf8FromPath(current);
}

std::string AbsolutePath(const std::string& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(PathFromUtf8(path), ec).lexically_normal();
    // lexically_normal keeps a trailing separator as an empty filename, so "/x/y/" becomes "/x/y".
    // The root "/" has no relative path and stays as it is.
    if (absolute.has_relative_path() && absolute.filename().empty())
        absolute = absolute.parent_path();
    return Utf8FromPath(absolute);
}

std::optional<std::vector<std::string>> FolderEntries(const std::string& folder) {
    std::error_code ec;
    std::vector<std::string> names;
    fs::directory_iterator it(PathFromUtf8(folder), ec);
    if (ec)
        return std::nullopt;
    // increment(ec) is used instead of ++ so that an error partway through returns nullopt; a
    // partial list is never returned.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            return std::nullopt;
        names.push_back(Utf8FromPath(it->path().filename()));
    }
    if (ec)
        return std::nullopt;
    // A byte-wise sort of the UTF-8 names.
    std::sort(names.begin(), names.end());
    return names;
}

bool CreateFolder(const std::string& path) {
    std::error_code ec;
    // create_directory answers false when a folder is already there.
    return fs::create_directory(PathFromUtf8(path), ec);
}

bool CreateFolders(const std::string& path) {
    std::error_code ec;
    fs::create_directories(PathFromUtf8(path), ec);
    // Success is judged by what exists afterwards, so a folder already there counts as true and a
    // file there counts as false.
    return fs::is_directory(PathFromUtf8(path), ec);
}

bool RemoveFile(const std::string& path) {
    std::error_code ec;
    fs::remove(PathFromUtf8(path), ec);
    // symlink_status is used so that a link left behind still counts as present. A path that never
    // existed gives true.
    return !fs::exists(fs::symlink_status(PathFromUtf8(path), ec));
}

void RemoveTree(const std::string& path) {
    std::error_code ec;
    fs::remove_all(PathFromUtf8(path), ec);
}

WholeFile ReadFileWhole(const std::string& path, size_t limit) {
    WholeFile result;
    switch (KindOfPath(path)) {
    case PathKind::Missing:
        result.problem = ReadProblem::Missing;
        return result;
    case PathKind::Folder:
    case PathKind::Other:
        result.problem = ReadProblem::NotRegular;
        return result;
    case PathKind::File:
        break;
    }
    // errno is cleared so that a failure which sets no errno gets the fixed wording.
    errno = 0;
    auto file = InputFile::open(path);
    if (!file) {
        result.problem = ReadProblem::Unreadable;
        result.reason = errno != 0 ? std::strerror(errno) : "cannot be opened";
        return result;
    }
    // One byte more than the limit tells a file that is too large.
    result.bytes.resize(limit + 1);
    errno = 0;
    // For a limit of 4 and a file of 5 bytes, the read asks for 5, gets 5, and 5 > 4 gives
    // TooLarge.
    const auto got = file->read(result.bytes.data(), result.bytes.size());
    if (!got) {
        result.bytes.clear();
        result.problem = ReadProblem::Unreadable;
        result.reason = errno != 0 ? std::strerror(errno) : "cannot be read";
        return result;
    }
    if (*got > limit) {
        result.bytes.clear();
        result.problem = ReadProblem::TooLarge;
        return result;
    }
    result.bytes.resize(*got);
    return result;
}
