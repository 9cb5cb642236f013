#include "common/LocalFile.h"

#include "common/AppError.h"

#include <QSaveFile>
#include <QString>

#include <filesystem>
#include <system_error>

namespace {

// The file a save replaces. A symbolic link is followed to the file it names,
// so the link stays a link and its target keeps its permissions. Anything
// there that is not a regular file (a folder, a device, a FIFO, a socket) is
// refused before it is opened: opening a FIFO would block, and renaming over
// a device or folder would replace it.
std::string FileToReplace(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status target = fs::status(path, error);
    if (fs::exists(target) && !fs::is_regular_file(target))
        throw AppError::cannotCreateFile(path);
    if (fs::is_symlink(fs::symlink_status(path, error))) {
        const fs::path resolved = fs::canonical(path, error);
        if (!error)
            return resolved.string();
    }
    return path;
}

} // namespace

void WriteFileWhole(const std::string& path, std::span<const uint8_t> bytes) {
    QSaveFile file(QString::fromStdString(FileToReplace(path)));
    if (!file.open(QIODevice::WriteOnly))
        throw AppError::cannotCreateFile(path);
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size || !file.commit())
        throw AppError::cannotCreateFile(path);
}
