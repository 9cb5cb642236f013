/*
 * Checks the move of stored settings into and out of AppState and the SettingsStore that loads and
 * saves them at one path. ApplySettings copies the port, firmware choice and ranges into the
 * state, rejects out-of-list indexes and clears the slot table, while CaptureSettings collects the
 * window geometry and state back. The store reports problems through the UI's message events, once
 * per store. After a failed save it keeps the values it was given, so a following load returns
 * them.
 */
#include "settings/SettingsStore.h"

#include "appstate/AppState.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A port index 0 to 3 is kept, and anything else becomes -1. A firmware index that names an entry
// also sets its text, while -1 or an index beyond the list gives index -1 with empty text. The
// entries list itself is always the default one.
TEST(SettingsStore, ApplyingTheSettingsSetsTheSharedState) {
    const auto entries = DefaultFirmwareChoice().entries;
    const struct {
        const char* what;
        int32_t comPort;
        int32_t ufifFw;
        int expectedPort;
        int expectedFirmware;
        std::string expectedText;
    } cases[] = {
        {"defaults", 0, 0, 0, 0, entries[0]},
        {"last port and entry", 3, 6, 3, 6, entries[6]},
        {"port above the list", 4, 1, -1, 1, entries[1]},
        {"negative port", -1, 1, -1, 1, entries[1]},
        {"firmware beyond the list", 2, 7, 2, -1, ""},
        {"no firmware chosen", 2, -1, 2, -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AppState state;
        // A named slot shows that applying settings resets the slot table to empty records.
        state.table[3].Name = "Game";
        StoredSettings stored;
        stored.comPort = c.comPort;
        stored.ufifFw = c.ufifFw;
        stored.ranges = {10, 3, 12, 2};
        ApplySettings(state, stored);
        EXPECT_EQ(state.portIndex, c.expectedPort);
        EXPECT_EQ(state.firmware.index, c.expectedFirmware);
        EXPECT_EQ(state.firmware.text, c.expectedText);
        EXPECT_EQ(state.firmware.entries, entries);
        EXPECT_EQ(state.ranges, (RangeSettings{10, 3, 12, 2}));
        EXPECT_EQ(state.table[3], SlotRecord{});
    }
}

// Verify and GbpDll are not captured here and stay at their defaults.
TEST(SettingsStore, CapturedSettingsAreTheWindowsAndTheState) {
    AppState state;
    state.portIndex = 2;
    state.ranges = {11, 4, 3, 2};
    state.firmware.index = 5;
    EXPECT_EQ(CaptureSettings(state, {1, 2, 3, 4}),
              (StoredSettings{{1, 2, 3, 4}, 2, {11, 4, 3, 2}, 5}));
}

// A missing file is silent: no message is raised on load or save.
TEST(SettingsStore, NoFileGivesTheDefaultsAndASaveCreatesIt) {
    QTemporaryDir dir;
    ScriptedUi ui;
    SettingsStore store(dir.filePath("adeduze.INI").toStdString());
    EXPECT_EQ(store.load(ui), StoredSettings{});
    StoredSettings changed;
    changed.ranges.BigSlots = 3;
    EXPECT_TRUE(store.save(changed, ui));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(store.path())));
    EXPECT_EQ(store.load(ui), changed);
    EXPECT_TRUE(ui.events.empty());
}

// Two failed saves raise only one message. Each later load returns the values of the most recent
// save attempt, not the file's contents.
TEST(SettingsStore, AFileThatCannotBeWrittenIsReportedOnceAndTheValuesStay) {
    QTemporaryDir dir;
    const std::string blocker = dir.filePath("not-a-folder").toStdString();
    WriteText(blocker, "");
    const std::string path = blocker + "/adeduze.INI";
    ScriptedUi ui;
    SettingsStore store(path);

    StoredSettings first;
    first.ranges = {10, 3, 10, 5};
    EXPECT_FALSE(store.save(first, ui));
    // The Options dialog's OK is followed by a load: what was chosen must still count.
    EXPECT_EQ(store.load(ui), first);
    StoredSettings second = first;
    second.comPort = 2;
    EXPECT_FALSE(store.save(second, ui));
    EXPECT_EQ(store.load(ui), second);
    EXPECT_EQ(ui.events,
              std::vector<std::string>{"message:ERROR:Cannot save the settings to " + path});
}

// A settings file that is there but cannot be read is named with its reason,
// once; the manager starts with the defaults and never writes over it.
TEST(SettingsStore, AFileThatCannotBeReadIsNamedAndNeverWrittenOver) {
    // A folder at the settings path and a file of 64 KiB of semicolons plus a header both exceed
    // what the reader accepts.
    QTemporaryDir dir;
    const std::string folder = dir.filePath("adeduze.INI").toStdString();
    const std::string huge = dir.filePath("huge.INI").toStdString();
    WriteText(folder + "/inside", "");
    const std::string text = "[Manager]\nCOM-Port=1\n" + std::string(64 * 1024, ';');
    WriteText(huge, text);
    for (const auto& [path, reason] :
         {std::pair{folder, "not a regular file"}, std::pair{huge, "larger than 64 KiB"}}) {
        SCOPED_TRACE(path);
        ScriptedUi ui;
        SettingsStore store(path);
        EXPECT_EQ(store.load(ui), StoredSettings{});
        StoredSettings chosen;
        chosen.comPort = 3;
        EXPECT_FALSE(store.save(chosen, ui));
        EXPECT_EQ(store.load(ui), chosen);
        EXPECT_EQ(ui.events, std::vector<std::string>{"message:ERROR:Cannot read the settings "
                                                      "file " +
                                                      path + ": " + reason});
    }
    // The oversized file keeps its exact bytes after the refused save.
    EXPECT_EQ(ReadBytes(huge), Bytes(text.begin(), text.end()));
}

} // namespace
