// backup, restore and diff of adeduze-cli, each run as its own process
// against libgbp.so and a phone folder.
#include "tests/support/BytePattern.h"
#include "tests/support/CliSandbox.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <future>

namespace {

namespace fs = std::filesystem;

// Slots in every part of a backup: big, small, empty, the largest, 17-19.
const std::map<std::string, Bytes> kPhone{
    {"18-0", BytePattern(65536, 1)}, {"18-9", BytePattern(12000, 2)},
    {"18-31", BytePattern(1, 3)},    {"2-13", {}},
    {"2-18", BytePattern(12, 4)},    {"17-19", BytePattern(300, 5)}};

// Each test gets a fresh CliSandbox. SetUp stores the six kPhone slots, whose sizes add to
// 65536+12000+1+0+12+300 = 77849 bytes.
class CliBackup : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteText(box.settings(), "[Manager]\nCOM-Port=0\n");
        for (const auto& [slot, bytes] : kPhone)
            box.setSlot(slot, bytes);
    }

    // Leaves the NVM folder present but empty, so fs::is_empty can show that a restore wrote
    // nothing.
    void erasePhone() const {
        fs::remove_all(box.nvm());
        fs::create_directories(box.nvm());
    }

    std::string backupDir() const { return (box.root() / "saved").string(); }

    CliSandbox box;
};

TEST_F(CliBackup, BackupThenRestoreIntoAnErasedPhoneGivesTheSameBytes) {
    auto r = box.run({"backup", backupDir()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "Backed up 6 slots (77849 bytes) to " + backupDir() + ".\n");
    const auto manifest =
        nlohmann::json::parse(*ReadBytes(fs::path(backupDir()) / "manifest.json"));
    EXPECT_EQ(manifest["slots"].size(), 6u);
    // The 59 absent slots are the 65 of the reading order less the 6 present. Slots are listed in
    // that order, so 18-9 follows 18-0.
    EXPECT_EQ(manifest["absent"].size(), 59u);
    EXPECT_EQ(manifest["slots"][1]["slot"], "18-9");

    erasePhone();
    // Without a terminal, only --yes goes on.
    r = box.run({"restore", backupDir()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("--yes"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_empty(box.nvm()));

    r = box.run({"restore", backupDir(), "--yes"});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const auto& [slot, bytes] : kPhone)
        EXPECT_EQ(box.slot(slot), bytes) << slot;
    // Six files, one per restored slot, including the empty 2-13.
    EXPECT_EQ(std::distance(fs::directory_iterator(box.nvm()), fs::directory_iterator()), 6);

    r = box.run({"diff", backupDir()});
    EXPECT_EQ(r.status, 0) << r.err;
    // Diff prints one line per slot with two spaces before the state. 18-1 is absent on both sides
    // and counts as same.
    EXPECT_NE(r.out.find("18-0  same\n18-1  same\n"), std::string::npos) << r.out;
}

TEST_F(CliBackup, ADamagedBackupWritesNothing) {
    ASSERT_EQ(box.run({"backup", backupDir()}).status, 0);
    Bytes changed = kPhone.at("18-9");
    // Flipping one bit at byte 6000 keeps the length of 12000, so the size alone cannot reveal the
    // damage.
    changed[6000] ^= 1;
    WriteBytes(fs::path(backupDir()) / "18-9.bin", changed);
    erasePhone();
    const auto r = box.run({"restore", backupDir(), "--yes"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "ERROR: The backup in " + backupDir() + " is damaged: 18-9.bin\n");
    EXPECT_TRUE(fs::is_empty(box.nvm()));
}

// A file someone put into the folder is named in the message with its
// control characters escaped, so that its name cannot steer the terminal.
TEST_F(CliBackup, AStrayFileIsNamedWithItsControlCharactersEscaped) {
    ASSERT_EQ(box.run({"backup", backupDir()}).status, 0);
    WriteBytes(fs::path(backupDir()) / "note\x1b[2J\xC2\x85.txt", {1});
    erasePhone();
    const auto r = box.run({"restore", backupDir(), "--yes"});
    EXPECT_EQ(r.status, 1);
    // The bytes 0x1B, 0xC2 and 0x85 each become \x followed by two uppercase hex digits; printable
    // characters stay as they are.
    EXPECT_EQ(r.err,
              "ERROR: The backup in " + backupDir() + " is damaged: note\\x1B[2J\\xC2\\x85.txt\n");
    EXPECT_TRUE(fs::is_empty(box.nvm()));
}

// A dry run reads the phone as the restore would and writes nothing: its
// lines are the restore's writes and the slots it would leave unchanged.
TEST_F(CliBackup, DryRunListsTheWritesAndTheUnchangedSlotsAndWritesNothing) {
    // 2-14 is empty on this phone, so the backup records it as absent. It is absent on the phone
    // too, so it gets no line in the dry run.
    ASSERT_EQ(box.run({"backup", backupDir(), "--slots", "18-9,2-13,2-14"}).status, 0);
    box.setSlot("18-9", BytePattern(12000, 7));
    auto r = box.run({"restore", backupDir(), "--dry-run"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "write 18-9 (12000 bytes)\nunchanged 2-13\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(box.slot("18-9"), BytePattern(12000, 7));

    // The comparison is a phone call like any other: its failure is the run's.
    box.setPhoneIni("[faults]\nGetNVMFileSize 18-9 = -12\n");
    r = box.run({"restore", backupDir(), "--dry-run"});
    EXPECT_EQ(r.status, 1);
    // The failed dry run prints no partial list on stdout.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "ERROR: Error getting section 18-9 size\n");
}

TEST_F(CliBackup, DiffAfterOneUploadNamesExactlyThatSlot) {
    ASSERT_EQ(box.run({"backup", backupDir()}).status, 0);
    WriteBytes(box.work() / "new.bin", BytePattern(500, 9));
    ASSERT_EQ(box.run({"upload", "18-12", "new.bin"}).status, 0);

    auto r = box.run({"diff", backupDir()});
    // Status 1 means something differs. A slot present only on the phone is "added", never
    // "differs".
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.find("differs"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("18-12  added\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");

    r = box.run({"diff", backupDir(), "--json"});
    EXPECT_EQ(r.status, 1);
    const auto states = nlohmann::json::parse(r.out);
    // The JSON has one object for each of the 65 slots, each with "slot" and "state".
    ASSERT_EQ(states.size(), 65u);
    for (const auto& state : states) {
        const bool uploaded = state["slot"] == "18-12";
        EXPECT_EQ(state["state"], uploaded ? "added" : "same") << state.dump();
    }
}

TEST_F(CliBackup, PhoneFaultsGiveTheirTextsAndStatuses) {
    struct Case {
        const char* faults;
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const std::string dir = backupDir();
    const Case cases[] = {
        {"GetNVMFileSize 2-18 = -12",
         {"backup", dir},
         1,
         "ERROR: Error getting section 2-18 size\n"},
        {"ReadNVMFile 18-9 = -12", {"backup", dir}, 1, "ERROR: Error reading section 18-9\n"},
        {"ReadNVMFile 18-9 = 11999", {"backup", dir}, 1, "ERROR: Error reading section 18-9\n"},
        {"InitGBPMode = -1",
         {"backup", dir},
         1,
         "ERROR: Can't Init GPB Mode\nThe phone link library answered -1: the link refused to open "
         "a session.\n"},
        {"GetNVMFileSize 17-19 = -12",
         {"diff", dir},
         1,
         "ERROR: Error getting section 17-19 size\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faults);
        box.setPhoneIni(std::string("[faults]\n") + c.faults + "\n");
        // For the diff case, the faults are cleared so that a backup can be made first, then set
        // again for the diff itself.
        if (c.args[0] == "diff") {
            box.setPhoneIni("");
            ASSERT_EQ(box.run({"backup", dir}).status, 0);
            box.setPhoneIni(std::string("[faults]\n") + c.faults + "\n");
        }
        const auto r = box.run(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        if (c.args[0] == "backup") {
            EXPECT_FALSE(fs::exists(dir)); // written whole or not at all
        }
        // Removing dir between cases stops one case's backup from making the next case's folder a
        // refused one.
        fs::remove_all(dir);
    }
}

TEST_F(CliBackup, AWriteThatDoesNotTakeIsNamedAndTheOthersStillGo) {
    ASSERT_EQ(box.run({"backup", backupDir()}).status, 0);
    erasePhone();
    // The write for 18-9 answers 12000 while the slot stays empty, as the check below shows. The
    // other five slots are still restored.
    box.setPhoneIni("[faults]\nWriteNVMFile 18-9 = 12000\n");
    const auto r = box.run({"restore", backupDir(), "--yes"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "ERROR: Restored 5 of 6 slots from " + backupDir() +
                         ".\n18-9: Section uploaded with error or out of memory!\n"
                         "Try to upload again or free some NVM memory\n");
    EXPECT_FALSE(box.slot("18-9"));
    EXPECT_EQ(box.slot("17-19"), kPhone.at("17-19"));
}

TEST_F(CliBackup, FoldersAndListsThatAreRefused) {
    WriteText(box.root() / "notes" / "keep.txt", "mine");
    auto r = box.run({"backup", (box.root() / "notes").string(), "--force"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("holds no backup"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(box.root() / "notes" / "keep.txt"));

    ASSERT_EQ(box.run({"backup", backupDir()}).status, 0);
    r = box.run({"backup", backupDir()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("--force"), std::string::npos) << r.err;
    // A forced backup of only 2-18 leaves exactly two entries, the manifest and 2-18.bin, so the
    // earlier slot files are gone.
    EXPECT_EQ(box.run({"backup", backupDir(), "--force", "--slots", "2-18"}).status, 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(backupDir()), fs::directory_iterator()), 2);

    // Malformed lists end with status 2, unlike the status 1 of refusals and phone errors.
    for (const char* list : {"18-40", "18-9,,2-1", "x"}) {
        r = box.run({"backup", backupDir(), "--force", "--slots", list});
        EXPECT_EQ(r.status, 2) << list;
    }
    // The backup now covers only 2-18, so 18-9 is not in it at all and even a dry run is refused.
    r = box.run({"restore", backupDir(), "--slots", "18-9", "--dry-run"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "ERROR: The backup in " + backupDir() + " holds no slot 18-9\n");
}

// Two backups into the same new folder at once: one wins, the other says the
// folder is taken and leaves nothing behind.
TEST_F(CliBackup, TwoBackupsIntoOneNewFolderAtOnce) {
    // Both processes run at the same time, each with --wait 30. Which one finishes first does not
    // matter, only that one ends with 0 and the other with 1.
    auto start = [&] {
        return std::async(std::launch::async, [&] {
            return box.run({"backup", backupDir(), "--wait", "30"});
        });
    };
    auto first = start();
    auto second = start();
    const CliRun a = first.get();
    const CliRun b = second.get();
    ASSERT_EQ(std::min(a.status, b.status), 0) << a.err << b.err;
    const CliRun& lost = a.status == 0 ? b : a;
    EXPECT_EQ(lost.status, 1);
    EXPECT_EQ(lost.err, "ERROR: The folder " + backupDir() +
                            " already holds a backup; add --force to "
                            "replace it.\n");
    // Staging folders start with a dot followed by the target's name; none may remain after either
    // process.
    for (const auto& entry : fs::directory_iterator(box.root()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".saved"))
            << entry.path() << " was left behind";
    EXPECT_EQ(box.run({"diff", backupDir()}).status, 0);
}

// The backup goes into the folder a link names; the link stays a link.
TEST_F(CliBackup, ALinkedFolderTakesTheBackupAndStaysALink) {
    const fs::path link = box.root() / "link";
    const fs::path target = box.root() / "elsewhere";
    // The link is made before its target exists, and the backup's manifest must still end up in
    // the target.
    fs::create_directory_symlink(target, link);
    auto r = box.run({"backup", link.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::exists(target / "manifest.json"));
    // A forced replacement keeps the link in place rather than swapping in a new folder.
    r = box.run({"backup", link.string(), "--force", "--slots", "2-18"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(box.run({"diff", link.string()}).status, 0);
}

TEST_F(CliBackup, NoFolderNameAndNoBackup) {
    // An empty folder name is a usage error with status 2, and no manifest is written in the
    // working folder.
    EXPECT_EQ(box.run({"backup", ""}).status, 2);
    EXPECT_FALSE(fs::exists(box.work() / "manifest.json"));
    const std::string missing = (box.root() / "gone").string();
    for (const char* command : {"restore", "diff"}) {
        const CliRun r = box.run({command, missing, "--yes"});
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_EQ(r.err, "ERROR: There is no backup in " + missing + ".\n") << command;
    }
    // What a killed backup left is named, and the next backup clears it.
    const fs::path leftover = box.root() / ".gone.partial-2147483646-1";
    WriteText(leftover / "18-9.bin", "part");
    const CliRun r = box.run({"restore", missing, "--yes"});
    EXPECT_EQ(r.err, "ERROR: There is no backup in " + missing +
                         ".\nAn interrupted backup left beside it: .gone.partial-2147483646-1\n");
    ASSERT_EQ(box.run({"backup", missing}).status, 0);
    EXPECT_FALSE(fs::exists(leftover));
}

} // namespace
