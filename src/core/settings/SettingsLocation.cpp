#include "settings/SettingsLocation.h"

#include "platform/FolderAccess.h"
#include "platform/LocalFiles.h"
#include "platform/Utf8Path.h"
#include "settings/InstallLayout.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr const char* kConfigFile = "adeduze/adeduze.INI";

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

bool IsInstalled(const fs::path& programFolder) {
    return KindOfPath(Utf8FromPath(programFolder / kPrivateLibraryFolderFromPrograms /
                                   "libgbp.so")) != PathKind::Missing;
}

} // namespace

std::string ChooseSettingsPath(const SettingsPlaces& places) {
    if (places.besideUsable)
        return places.besidePath;
    if (!places.xdgConfigHome.empty() && places.xdgConfigHome.front() == '/')
        return (fs::path(places.xdgConfigHome) / kConfigFile).string();
    if (!places.home.empty())
        return (fs::path(places.home) / ".config" / kConfigFile).string();
    return places.besidePath;
}

std::string SettingsPathForProgram(const std::string& besidePath) {
    const fs::path folder = PathFromUtf8(AbsolutePath(besidePath)).parent_path();
    SettingsPlaces places;
    places.besidePath = besidePath;
    places.besideUsable = FolderIsWritable(Utf8FromPath(folder)) && !IsInstalled(folder);
    places.xdgConfigHome = Environment("XDG_CONFIG_HOME");
    places.home = Environment("HOME");
    return ChooseSettingsPath(places);
}
