// Where both programs keep adeduze.INI: beside the program in a build folder
// or a carried copy, under the person's configuration folder once installed.
#include "settings/SettingsLocation.h"
#include "settings/InstallLayout.h"
#include "settings/SettingsFile.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace fs = std::filesystem;

namespace {

TEST(SettingsLocation, BesideTheProgramElseTheConfigurationFolder) {
    struct Case {
        SettingsPlaces places;
        std::string path;
    };
    const std::string beside = "/opt/ad/adeduze.INI";
    const std::vector<Case> cases = {
        {{beside, true, "/cfg", "/home/p", ""}, beside},
        {{beside, false, "/cfg", "/home/p", ""}, "/cfg/adeduze/adeduze.INI"},
        {{beside, false, "", "/home/p", ""}, "/home/p/.config/adeduze/adeduze.INI"},
        // A relative XDG_CONFIG_HOME is not a configuration folder.
        {{beside, false, "cfg", "/home/p", ""}, "/home/p/.config/adeduze/adeduze.INI"},
        {{beside, false, "", "", ""}, beside},
        // Windows names its own folder for settings that follow the user.
        {{beside, false, "/cfg", "/home/p", "/appdata"}, "/appdata/adeduze/adeduze.INI"},
        {{beside, true, "", "", "/appdata"}, beside},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseSettingsPath(c.places), c.path)
            << c.places.besideUsable << " '" << c.places.xdgConfigHome << "' '" << c.places.home
            << "'";
}

// An installed program has its private library folder beside its own folder:
// its settings go to the configuration folder, even for a user who could
// write to the program's folder.
TEST(SettingsLocation, AnInstalledProgramUsesTheConfigurationFolder) {
    ScratchFolder root("settings-location");
    const fs::path bin = root.path() / "bin";
    fs::create_directories(bin);
    const std::string beside = (bin / "adeduze.INI").string();
    ASSERT_EQ(setenv("XDG_CONFIG_HOME", (root.path() / "config").c_str(), 1), 0);

    EXPECT_EQ(SettingsPathForProgram(beside), beside);

    WriteBytes(bin / kPrivateLibraryFolderFromPrograms / "libgbp.so", {});
    const fs::path config = root.path() / "config" / "adeduze" / "adeduze.INI";
    EXPECT_EQ(SettingsPathForProgram(beside), config.string());

    // The first save creates the folder.
    ASSERT_TRUE(WriteSettingsFile(config.string(), StoredSettings{}));
    EXPECT_EQ(ReadSettingsFile(config.string()), StoredSettings{});
    unsetenv("XDG_CONFIG_HOME");
}

} // namespace
