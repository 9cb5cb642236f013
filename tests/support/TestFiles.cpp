/*
 * Whole-file helpers plus two RAII guards: ScratchFolder makes a unique temporary folder and
 * removes it, and CurrentDirectory switches the working directory and restores it. Reads return
 * nullopt instead of throwing; writes throw on failure.
 */
#include "tests/support/TestFiles.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

void WriteBytes(const fs::path& path, const Bytes& bytes) {
    // Creates missing parent folders so tests can write deep paths in one call.
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // One check after the write catches both a failed open and a failed write.
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

void WriteText(const fs::path& path, const std::string& text) {
    WriteBytes(path, Bytes(text.begin(), text.end()));
}

std::optional<Bytes> ReadBytes(const fs::path& path) {
    std::error_code ec;
    // The error_code overload makes a missing path, a directory or an unreadable parent give
    // nullopt without throwing.
    if (!fs::is_regular_file(path, ec))
        return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

std::optional<std::string> ReadText(const fs::path& path) {
    const auto bytes = ReadBytes(path);
    if (!bytes)
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

ScratchFolder::ScratchFolder(const std::string& prefix) {
    // mkdtemp replaces the six X's in place, e.g. giving a new folder under the temporary folder
    // named "adeduze-cli-" plus six characters.
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // Owner access is added back on the top folder before removal; errors are ignored so the
    // destructor never throws.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

// The old directory is recorded before the change; a failed change throws and leaves nothing to
// restore.
CurrentDirectory::CurrentDirectory(const fs::path& dir) : previous_(fs::current_path()) {
    fs::current_path(dir);
}

CurrentDirectory::~CurrentDirectory() {
    std::error_code ignored;
    // Restore errors are ignored so the destructor never throws.
    fs::current_path(previous_, ignored);
}
