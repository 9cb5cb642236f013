#include "settings/SettingsLocation.h"

#include "platform/FolderAccess.h"
#include "settings/InstallLayout.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kConfigFile = "adeduze/adeduze.INI";

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

bool IsInstalled(const fs::path& programFolder) {
    std::error_code error;
    return fs::exists(programFolder / kPrivateLibraryFolderFromPrograms / "libgbp.so", error);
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
    std::error_code error;
    const fs::path folder = fs::absolute(fs::path(besidePath), error).parent_path();
    SettingsPlaces places;
    places.besidePath = besidePath;
    places.besideUsable = FolderIsWritable(folder.string()) && !IsInstalled(folder);
    places.xdgConfigHome = Environment("XDG_CONFIG_HOME");
    places.home = Environment("HOME");
    return ChooseSettingsPath(places);
}
