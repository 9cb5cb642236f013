/*
 * Decides where the settings file lives. SettingsPathForProgram gathers the facts about the
 * process (whether the executable's folder is writable and not an installation, the environment
 * variables, the roaming folder) into a SettingsPlaces. ChooseSettingsPath then applies a fixed
 * order of preference to them.
 */
#include "settings/SettingsLocation.h"

#include "platform/FolderAccess.h"
#include "platform/LocalFiles.h"
#include "platform/UserFolders.h"
#include "platform/Utf8Path.h"
#include "settings/InstallLayout.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr const char* kConfigFile = "adeduze/adeduze.INI";

// Any kind of entry at the library path counts as installed, not only a regular file.
bool IsInstalled(const fs::path& programFolder) {
    return KindOfPath(Utf8FromPath(programFolder / kPrivateLibraryFolderFromPrograms /
                                   "libgbp.so")) != PathKind::Missing ||
           InSystemProgramFolder(Utf8FromPath(programFolder));
}

std::string InFolder(const std::string& folder, const fs::path& file) {
    return Utf8FromPath(PathFromUtf8(folder) / file);
}

} // namespace

std::string ChooseSettingsPath(const SettingsPlaces& places) {
    if (places.besideUsable)
        return places.besidePath;
    if (!places.appData.empty())
        return InFolder(places.appData, fs::path("adeduze") / "adeduze.INI");
    // A relative XDG_CONFIG_HOME is ignored and the HOME rule applies instead.
    if (!places.xdgConfigHome.empty() && places.xdgConfigHome.front() == '/')
        return InFolder(places.xdgConfigHome, kConfigFile);
    if (!places.home.empty())
        return InFolder(places.home, fs::path(".config") / kConfigFile);
    // The last resort is the beside path, even when its folder is not writable.
    return places.besidePath;
}

std::string SettingsPathForProgram(const std::string& besidePath) {
    // The path is made absolute first, so that a bare "adeduze.INI" still yields a real parent
    // folder to test.
    const fs::path folder = PathFromUtf8(AbsolutePath(besidePath)).parent_path();
    SettingsPlaces places;
    places.besidePath = besidePath;
    places.besideUsable = FolderIsWritable(Utf8FromPath(folder)) && !IsInstalled(folder);
    places.xdgConfigHome = EnvironmentText("XDG_CONFIG_HOME");
    places.home = EnvironmentText("HOME");
    places.appData = UserFoldersOfSystem().roaming;
    return ChooseSettingsPath(places);
}
