// The recovery command of adeduze-cli: listing the records conversions kept,
// writing one back, forgetting one; run as its own process against
// libgbp.so and a phone folder.
#include "common/Sha256.h"
#include "tests/support/BytePattern.h"
#include "tests/support/CliSandbox.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

namespace fs = std::filesystem;

// The three records: kWhole has a copy matching its record, kOtherDigest has a copy whose bytes
// differ from what its record names, and kNoCopy has a record and no copy.
const char* const kWhole = "COM1-18-9-20261213T100000Z";
const char* const kOtherDigest = "COM1-18-10-20261213T100001Z";
const char* const kNoCopy = "COM2-2-3-20261213T100002Z";

// Builds the text of a record for the given bytes, with a fixed time; for the 3000-byte original
// it reads length=3000 and that pattern's SHA-256 digest.
std::string RecordText(const std::string& slot, int port, const Bytes& bytes) {
    return "slot=" + slot + "\nport=" + std::to_string(port) +
           "\ntime=2026-12-13T10:00:00Z\nlength=" + std::to_string(bytes.size()) +
           "\nsha256=" + Sha256Hex(bytes) + "\n";
}

// Each test starts from the same three records, a filled slot 18-9 on COM1 and an empty COM2 phone
// folder.
class CliRecovery : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(folder());
        keep(kWhole, "18-9", 1, original, original);
        // The record names the original's digest but the stored copy is another pattern, so the
        // listing reports this record's digest as wrong.
        keep(kOtherDigest, "18-10", 1, original, BytePattern(3000, 8));
        // Only the .txt is written, so this record's .bin copy is missing.
        WriteText(folder() / (std::string(kNoCopy) + ".txt"), RecordText("2-3", 2, original));
        // Slot 18-9 starts with other bytes, so a restore that writes the original shows up as a
        // change.
        box.setSlot("18-9", BytePattern(100, 9));
        // COM2 exists as a phone folder so that a restore to port 2 could land there; the restore
        // test checks that it does not.
        fs::create_directories(box.phoneRoot() / "COM2" / "nvm");
    }

    fs::path folder() const { return box.root() / "data" / "adeduze" / "recovery"; }
    std::string copy(const std::string& name) const {
        return (folder() / (name + ".bin")).string();
    }

    void keep(const std::string& name, const std::string& slot, int port, const Bytes& recorded,
              const Bytes& stored) const {
        WriteText(folder() / (name + ".txt"), RecordText(slot, port, recorded));
        WriteBytes(copy(name), stored);
    }

    // Declared before box, so it is initialised before the sandbox and before SetUp uses it.
    const Bytes original = BytePattern(3000, 7);
    CliSandbox box;
};

// The listing follows record name order: "COM1-18-10" sorts before "COM1-18-9" because '1' < '9',
// and COM2 comes last, so in the JSON kWhole is item 1 and kNoCopy is item 2.
TEST_F(CliRecovery, ListsEachRecordAndWhatIsWrongWithTheDamagedOnes) {
    auto r = box.run({"recovery"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, copy(kOtherDigest) +
                         "  damaged: its copy's SHA-256 digest is not the one its record names\n" +
                         copy(kWhole) + "  18-9  COM1  2026-12-13T10:00:00Z  3000 bytes\n" +
                         copy(kNoCopy) + "  damaged: its copy " + kNoCopy + ".bin is missing\n");
    r = box.run({"recovery", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto json = nlohmann::json::parse(r.out);
    ASSERT_EQ(json.size(), 3u);
    EXPECT_EQ(json[1], (nlohmann::json{{"file", copy(kWhole)},
                                       {"record", (folder() / (std::string(kWhole) + ".txt"))},
                                       {"slot", "18-9"},
                                       {"port", 1},
                                       {"time", "2026-12-13T10:00:00Z"},
                                       {"length", 3000},
                                       {"sha256", Sha256Hex(original)},
                                       {"damaged", false}}));
    EXPECT_EQ(json[2]["damaged"], true);
}

// Records are files anyone can drop into the folder: their names are shown
// with control characters escaped in the text, and as they are in JSON.
TEST_F(CliRecovery, ControlCharactersInARecordsNameAreEscapedInTheText) {
    // The name holds an escape, a bell and a two-byte non-ASCII sequence, and its copy is missing.
    const std::string odd = "COM1-18-11-\x1b]0;x\a\xC2\x85";
    WriteText(folder() / (odd + ".txt"), RecordText("18-11", 1, original));
    // Each such byte appears as \x and two upper-case hex digits; the printable "]0;x" is left as
    // it is.
    const std::string shown = "COM1-18-11-\\x1B]0;x\\x07\\xC2\\x85";
    const std::string line =
        (folder() / shown).string() + ".bin  damaged: its copy " + shown + ".bin is missing\n";
    auto r = box.run({"recovery"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(line), std::string::npos) << r.out;
    // No raw escape byte may reach the output, where a terminal would act on it.
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;

    r = box.run({"recovery", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto json = nlohmann::json::parse(r.out);
    EXPECT_TRUE(std::ranges::any_of(json, [&](const auto& item) {
        return item["file"] == copy(odd);
    })) << r.out;

    // The notice before another command names it the same way.
    r = box.run({"clear", "18-31"});
    EXPECT_NE(r.err.find("The recovery record " + shown + " is damaged: its copy " + shown +
                         ".bin is missing."),
              std::string::npos)
        << r.err;
}

TEST_F(CliRecovery, RestoreWritesTheCopyIntoItsSlotAndPortAndEndsTheRecord) {
    // A damaged record is never written.
    auto r = box.run({"recovery", "restore", copy(kOtherDigest)});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string("ERROR: The recovery record ") + kOtherDigest +
                         " is damaged: its copy's SHA-256 digest is not the one its record "
                         "names; nothing was written.\n");
    // Restore refused with status 1, so slot 18-10 must still not exist.
    EXPECT_FALSE(box.slot("18-10"));

    // The record's port wins over -p; the bare name is enough.
    r = box.run({"recovery", "restore", std::string(kWhole) + ".txt", "-p", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(box.slot("18-9"), original);
    EXPECT_FALSE(fs::exists(box.phoneRoot() / "COM2" / "nvm" / "18-9"));
    // A successful restore deletes both the copy and its record.
    EXPECT_FALSE(fs::exists(copy(kWhole)));
    EXPECT_FALSE(fs::exists(folder() / (std::string(kWhole) + ".txt")));
}

TEST_F(CliRecovery, ForgetRemovesARecordAndNamesOneThatIsNotThere) {
    // Forget takes the full path of the .bin; asking again by the bare name then fails with status
    // 1.
    auto r = box.run({"recovery", "forget", copy(kNoCopy)});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(fs::exists(folder() / (std::string(kNoCopy) + ".txt")));
    r = box.run({"recovery", "forget", kNoCopy});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string("ERROR: There is no recovery record ") + kNoCopy + ".\n");
    // Restore with no record and the unknown subcommand "keep" are usage errors with status 2, and
    // kWhole's copy stays.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"recovery", "restore"}, {"recovery", "keep", kWhole}}) {
        r = box.run(args);
        EXPECT_EQ(r.status, 2) << args[1];
    }
    EXPECT_TRUE(fs::exists(copy(kWhole)));
}

} // namespace
