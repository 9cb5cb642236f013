/*
 * Runs the whole manager through RunManager with a library path and a settings path, and records
 * the message boxes and the windows it shows. Start's BoxWatcher callback notes each shown
 * window's object name and closes it at once, so that RunManager can return. The boxes are copied
 * from the watcher only after the run ends. One test expects an unloadable library to end with one
 * error box and no window; the other expects a library with three functions to show Form1.
 */
#include "app/ManagerMain.h"

#include "tests/app/BoxWatcher.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct StartResult {
    int status;
    std::vector<std::string> boxes;
    std::vector<std::string> windowsShown;
};

// Starts the manager; the main window is closed as soon as it shows.
StartResult Start(const std::string& library, const QString& settingsPath) {
    StartResult result{};
    BoxWatcher watcher([&](QWidget* w) {
        result.windowsShown.push_back(w->objectName().toStdString());
        w->close();
    });
    result.status = RunManager({library, settingsPath.toStdString()});
    result.boxes = watcher.boxes;
    return result;
}

TEST(Startup, WithoutThePhoneLinkLibraryOneMessageAndNoWindow) {
    QTemporaryDir dir;
    const QString settings = dir.filePath("adeduze.INI");
    WriteText(settings.toStdString(), "[Manager]\nBigSlots=3\n");
    const StartResult r = Start("libgbp-not-installed.so", settings);
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.boxes, std::vector<std::string>{"ERROR:Unable to open GPB.DLL"});
    EXPECT_TRUE(r.windowsShown.empty());
    // The failed start leaves the settings file byte for byte as it was written before the run.
    EXPECT_EQ(ReadText(settings.toStdString()), "[Manager]\nBigSlots=3\n");
}

TEST(Startup, ALibraryWithTheFirstThreeFunctionsIsEnough) {
    QTemporaryDir dir;
    const QString settings = dir.filePath("adeduze.INI");
    const StartResult r = Start(ADEDUZE_BIN_DIR "/libgbp_first_three.so", settings);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.boxes.empty());
    EXPECT_EQ(r.windowsShown, std::vector<std::string>{"Form1"});
    EXPECT_TRUE(ReadText(settings.toStdString())); // closing saved the settings
}

} // namespace
