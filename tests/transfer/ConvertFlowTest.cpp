#include "transfer/TransferCommands.h"

#include "appstate/RecoveryStore.h"
#include "common/Sha256.h"
#include "tests/transfer/FlowFixture.h"
#include "transfer/SlotTransfer.h"

#include <algorithm>
#include <filesystem>
#include <regex>

namespace {

namespace fs = std::filesystem;

const SlotAddress kSlot{18, 9};
const std::string kNoSession = "message:ERROR:Can't Init GPB Mode";
const std::string kFailed = "message:ERROR:Section uploaded with error or out of memory!\nTry to "
                            "upload again or free some NVM memory.\n"
                            "Converted program stored at temp.prg file!!!";

const Calls kRead = {"InitGBPMode(1)", "GetNVMFileSize(18,9)", "ReadNVMFile(18,9,21504)",
                     "EndGBPMode()"};
const Calls kClear = {"InitGBPMode(1)", "ClearNVMFile(18,9)", "GetNVMFileSize(18,9)",
                      "EndGBPMode()"};

Calls Write(size_t n) {
    return {"InitGBPMode(1)", "WriteNVMFile(18,9," + std::to_string(n) + ")", "EndGBPMode()"};
}

// The check session of the write-back: the scan, then the read-back of n bytes.
Calls Scan(size_t n) {
    return Concat({{"InitGBPMode(1)"},
                   ScanCalls("18,9"),
                   {"ReadNVMFile(18,9," + std::to_string(n) + ")", "EndGBPMode()"}});
}

Bytes Ufif20Program() {
    return UfifProgram(0x20000000, "Old", {0x4801B403, 0, 0x36A9D1, 0x36A700, 0x820000});
}

// Converted for "0x37BDD8 - Z7 4.5.6/4".
Bytes ConvertedForZ7() {
    return UfifProgram(0x20010000, "Old", {0x4801B403, 0, 0x37C155, 0x36A700, 0x8A0000});
}

class ConvertFlow : public FlowTest {
  protected:
    void SetUp() override {
        cwd_.emplace(dir.path());
        state.firmware.text = "0x37BDD8 - Z7 4.5.6/4";
    }
    void TearDown() override { cwd_.reset(); }

    Bytes TempPrg() const { return ReadLocal(dir.file("temp.prg")); }
    bool TempPrgExists() const { return std::filesystem::exists(dir.path() / "temp.prg"); }

  private:
    std::optional<CurrentDirectory> cwd_;
};

TEST_F(ConvertFlow, ConvertsKeepsACopyErasesAndWritesBack) {
    phone.setFile(18, 9, Ufif20Program());
    const size_t n = Ufif20Program().size();
    EXPECT_TRUE(Run(ConvertActionExecute, kSlot));
    EXPECT_EQ(phone.calls, Concat({kRead, kClear, Write(n), Scan(n)}));
    EXPECT_EQ(ui.events, (Calls{"status:Downloading data...", "status:Downloaded!",
                                "status:Converting data...", "status:Convert done!", "report:1",
                                "status:Erasing section...", "status:Refreshing section 18-9...",
                                "status:Erased!", "repaint", "status:Uploading data...",
                                "status:Refreshing section 18-9...", "repaint",
                                "message:OK!:Section uploaded sucsessfully!", "status:Uploaded!"}));
    EXPECT_EQ(ui.reportShown, (Calls{"offset: 32; UFIF Address:3581696"}));
    EXPECT_EQ(phone.file(18, 9), ConvertedForZ7());
    EXPECT_EQ(TempPrg(), ConvertedForZ7());
    EXPECT_EQ(state.table[1].FormatTag, 0x20010000u);
    EXPECT_TRUE(state.slotMenuEnabled);
}

// The original waits in a record of its own, named by port, slot and time,
// from before the erase until the write-back is verified; temp.prg keeps the
// converted program.
TEST_F(ConvertFlow, TheOriginalIsKeptUntilTheWriteBackIsVerified) {
    const fs::path folder = RecoveryFolder();
    ASSERT_EQ(folder, dir.path() / "data" / "adeduze" / "recovery");
    phone.setFile(18, 9, Ufif20Program());
    phone.writeAltered[{18, 9}] = true;
    EXPECT_TRUE(Run(ConvertActionExecute, kSlot));
    const auto records = RecoveryRecords();
    ASSERT_EQ(records.size(), 1u);
    const RecoveryEntry& kept = records.front();
    EXPECT_TRUE(std::regex_match(kept.name, std::regex("COM1-18-9-\\d{8}T\\d{6}Z"))) << kept.name;
    EXPECT_EQ(kept.copy, (folder / (kept.name + ".bin")).string());
    EXPECT_EQ(ReadLocal(kept.copy), Ufif20Program());
    const Bytes record = ReadLocal(kept.record);
    EXPECT_TRUE(std::regex_match(std::string(record.begin(), record.end()),
                                 std::regex("slot=18-9\nport=1\ntime=\\d{4}-\\d\\d-\\d\\dT"
                                            "\\d\\d:\\d\\d:\\d\\dZ\nlength=" +
                                            std::to_string(Ufif20Program().size()) +
                                            "\nsha256=" + Sha256Hex(Ufif20Program()) + "\n")));
    EXPECT_EQ(kept.damage, "");
    EXPECT_EQ(TempPrg(), ConvertedForZ7());

    // The next command tells of it once, naming the commands that restore and forget it.
    AppState fresh;
    ScriptedUi person;
    CommandContext cx{fresh, phone.link(), person};
    phone.writeAltered.clear();
    EXPECT_TRUE(RunCommand(cx, [&] { ConvertActionExecute(cx, kSlot); }));
    EXPECT_EQ(person.eventsOf("message").front(),
              "Recovery:Slot 18-9 on COM1 was erased and may not hold its old content: a "
              "conversion was interrupted. The old content is kept in " +
                  kept.copy + "; to put it back: adeduze-cli recovery restore " + kept.copy +
                  "; to drop it: adeduze-cli recovery forget " + kept.copy);
    // That verified conversion dropped its own record only: the first one
    // holds other bytes than it wrote.
    ASSERT_EQ(RecoveryRecords().size(), 1u);
    EXPECT_EQ(RecoveryRecords().front().name, kept.name);
    EXPECT_TRUE(RunCommand(cx, [] {}));
    EXPECT_EQ(person.eventsOf("message").size(), 2u); // told once, then the upload's box
}

// Every conversion keeps what it is about to erase, whatever records of the
// slot there are, and lets go only of its own; records of another port are
// another phone's.
TEST_F(ConvertFlow, EachConversionKeepsItsOwnCopy) {
    const Bytes snake = UfifProgram(0x20000000, "Snake", {0x4801B403, 0, 0x36A9D1, 0x36A700});
    phone.setFile(18, 9, snake);
    phone.writeAltered[{18, 9}] = true;
    EXPECT_TRUE(Run(ConvertActionExecute, kSlot));
    // A different program goes into the slot and its conversion fails too.
    phone.setFile(18, 9, Ufif20Program());
    EXPECT_TRUE(Run(ConvertActionExecute, kSlot));
    std::vector<Bytes> kept;
    for (const RecoveryEntry& entry : RecoveryRecords())
        kept.push_back(ReadLocal(entry.copy));
    std::sort(kept.begin(), kept.end());
    std::vector<Bytes> expected{snake, Ufif20Program()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kept, expected);

    // The same slot on COM2 converts well: COM1's records stay.
    phone.writeAltered.clear();
    state.portIndex = 1;
    phone.setFile(18, 9, Ufif20Program());
    EXPECT_TRUE(Run(ConvertActionExecute, kSlot));
    EXPECT_EQ(RecoveryRecords().size(), 2u);
    for (const RecoveryEntry& entry : RecoveryRecords())
        EXPECT_TRUE(entry.name.starts_with("COM1-")) << entry.name;

    // Without the byte check the write-back is not known to hold the program:
    // the record stays.
    state.verifyWrites = false;
    phone.setFile(18, 9, Ufif20Program());
    EXPECT_TRUE(Run(ConvertActionExecute, kSlot));
    EXPECT_EQ(RecoveryRecords().size(), 3u);
}

// A verified write of exactly a record's bytes into its slot on its port ends
// the record, whatever command made it; other bytes, another port or a
// write judged by size alone do not.
TEST_F(ConvertFlow, AVerifiedWriteOfARecordsBytesEndsIt) {
    phone.setFile(18, 9, Ufif20Program());
    phone.writeAltered[{18, 9}] = true;
    EXPECT_TRUE(Run(ConvertActionExecute, kSlot));
    phone.writeAltered.clear();
    ASSERT_EQ(RecoveryRecords().size(), 1u);
    auto write = [&](int portIndex, bool verify, const Bytes& bytes) {
        state.portIndex = portIndex;
        state.verifyWrites = verify;
        WriteAndVerify(ctx, kSlot, bytes, "failed");
    };
    write(0, true, ConvertedForZ7());
    write(1, true, Ufif20Program());
    write(0, false, Ufif20Program());
    EXPECT_EQ(RecoveryRecords().size(), 1u);
    write(0, true, Ufif20Program());
    EXPECT_EQ(RecoveryRecords().size(), 0u);
}

// An erase that fails leaves the slot as it was: no record is left behind to
// be announced, and nothing claims a copy in temp.prg.
TEST_F(ConvertFlow, AFailedEraseLeavesNoRecord) {
    const std::vector<std::pair<const char*, std::function<void()>>> faults = {
        {"no session for the erase",
         [&] {
             phone.initResults = {0, 1};
         }},
        {"the erase does not take",
         [&] {
             phone.clearIgnored[{18, 9}] = true;
         }},
    };
    for (const auto& [name, fault] : faults) {
        SCOPED_TRACE(name);
        phone.setFile(18, 9, Ufif20Program());
        fault();
        EXPECT_TRUE(Run(ConvertActionExecute, kSlot));
        EXPECT_EQ(phone.file(18, 9), Ufif20Program());
        EXPECT_EQ(RecoveryRecords().size(), 0u);
        for (const std::string& message : ui.eventsOf("message"))
            EXPECT_EQ(message.find("temp.prg"), std::string::npos) << message;
        EXPECT_EQ(std::count(phone.calls.begin(), phone.calls.end(),
                             "WriteNVMFile(18,9," + std::to_string(Ufif20Program().size()) + ")"),
                  0);
        phone.clearIgnored.clear();
        phone.calls.clear();
    }
}

// Nothing is erased when the original cannot be kept.
TEST_F(ConvertFlow, NothingIsErasedWithoutARecoveryCopy) {
    std::filesystem::create_directories(RecoveryFolder().parent_path());
    WriteBytes(RecoveryFolder().string(), Bytes{1}); // a file where the folder should be
    phone.setFile(18, 9, Ufif20Program());
    EXPECT_FALSE(Run(ConvertActionExecute, kSlot));
    EXPECT_EQ(phone.file(18, 9), Ufif20Program());
    EXPECT_EQ(ui.events.back().rfind("error:Cannot create file " + RecoveryFolder().string(), 0),
              0u)
        << ui.events.back();
}

TEST_F(ConvertFlow, AProgramOfExactlyTheBufferSizeIsConverted) {
    Bytes image = Ufif20Program();
    image.resize(21504, 0x01);
    phone.setFile(18, 9, image);
    EXPECT_TRUE(Run(ConvertActionExecute, kSlot));
    EXPECT_EQ(phone.calls, Concat({kRead, kClear, Write(21504), Scan(21504)}));
    EXPECT_EQ(phone.file(18, 9)->size(), 21504u);
    EXPECT_EQ(ReadWordLE(*phone.file(18, 9), 0), 0x20010000u);
}

// Writing back what fits in the buffer would cut the program's tail.
TEST_F(ConvertFlow, ALongerProgramIsRefusedBeforeAnythingChanges) {
    Bytes image = Ufif20Program();
    image.resize(21505, 0x01);
    phone.setFile(18, 9, image);
    EXPECT_TRUE(Run(ConvertActionExecute, kSlot));
    EXPECT_EQ(phone.calls, (Calls{"InitGBPMode(1)", "GetNVMFileSize(18,9)", "EndGBPMode()"}));
    EXPECT_EQ(ui.events,
              (Calls{"status:Downloading data...",
                     "message:ERROR:Can't convert - program is bigger than 21504 bytes!"}));
    EXPECT_EQ(phone.file(18, 9), image);
    EXPECT_FALSE(TempPrgExists());
    EXPECT_TRUE(state.slotMenuEnabled);
}

// The size and the read must agree before anything is saved, erased or
// written: otherwise a cut program would be written back as the whole one.
TEST_F(ConvertFlow, ASizeAndReadThatDisagreeChangeNothing) {
    struct Case {
        const char* name;
        std::function<void(FakePhone&)> fault;
        Calls calls;
        std::string message;
    };
    const Calls sizeOnly = {"InitGBPMode(1)", "GetNVMFileSize(18,9)", "EndGBPMode()"};
    const Case cases[] = {
        {"size fails, the read gives half",
         [](FakePhone& p) {
             p.sizeResults[{18, 9}] = -6;
             p.shortReads[{18, 9}] = 6000;
         },
         sizeOnly, "message:ERROR:Error getting section 18-9 size"},
        {"size fails after a full read",
         [](FakePhone& p) {
             p.sizeResults[{18, 9}] = -6;
         },
         sizeOnly, "message:ERROR:Error getting section 18-9 size"},
        {"size below the program",
         [](FakePhone& p) {
             p.sizeResults[{18, 9}] = 11000;
         },
         kRead, "message:ERROR:Error reading section 18-9"},
        {"size above the program",
         [](FakePhone& p) {
             p.sizeResults[{18, 9}] = 12001;
         },
         kRead, "message:ERROR:Error reading section 18-9"},
        {"the read gives half",
         [](FakePhone& p) {
             p.shortReads[{18, 9}] = 6000;
         },
         kRead, "message:ERROR:Error reading section 18-9"},
        {"a count overstated past the buffer",
         [](FakePhone& p) {
             p.claimedReadCounts[{18, 9}] = 99999;
         },
         kRead, "message:ERROR:Error reading section 18-9"},
    };
    Bytes image = Ufif20Program();
    image.resize(12000, 0x01);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePhone faulty;
        faulty.setFile(18, 9, image);
        c.fault(faulty);
        ScriptedUi quiet;
        CommandContext other{state, faulty.link(), quiet};
        EXPECT_TRUE(RunCommand(other, [&] { ConvertActionExecute(other, kSlot); }));
        EXPECT_EQ(faulty.calls, c.calls);
        EXPECT_EQ(quiet.events, (Calls{"status:Downloading data...", c.message}));
        EXPECT_EQ(faulty.file(18, 9), image);
        EXPECT_FALSE(TempPrgExists());
        EXPECT_TRUE(RecoveryNotices().empty());
    }
}

TEST_F(ConvertFlow, FailuresBeforeTheEraseChangeNothing) {
    struct Case {
        const char* name;
        std::vector<int32_t> initResults;
        int32_t readResult; // 0: the slot's content; above 0: a short read of that many bytes
        const char* firmware;
        bool tempPrgBlocked;
        Calls calls;
        Calls events;
    };
    const Calls start = {"status:Downloading data..."};
    const Calls converting = {"status:Downloading data...", "status:Downloaded!",
                              "status:Converting data..."};
    const std::vector<Case> cases = {
        {"no session",
         {2},
         0,
         "0x37BDD8 - Z7 4.5.6/4",
         false,
         {"InitGBPMode(1)"},
         Concat({start, {kNoSession}})},
        {"read error",
         {},
         -3,
         "0x37BDD8 - Z7 4.5.6/4",
         false,
         kRead,
         Concat({start, {"message:ERROR:Error reading section 18-9"}})},
        {"short read",
         {},
         20,
         "0x37BDD8 - Z7 4.5.6/4",
         false,
         kRead,
         Concat({start, {"message:ERROR:Error reading section 18-9"}})},
        {"firmware without a base",
         {},
         0,
         "Z7 4.5.6/4",
         false,
         kRead,
         Concat({converting, {"error:'Z7' is not a valid integer value"}})},
        {"temp.prg cannot be created",
         {},
         0,
         "0x37BDD8 - Z7 4.5.6/4",
         true,
         kRead,
         Concat({converting,
                 // Nothing was converted: the status says so again.
                 {"status:Convert done!", "report:1", "status:Converting data...",
                  "error:Cannot create file TEMP_PRG: Is a directory"}})},
    };
    for (const auto& c : cases) {
        phone.calls.clear();
        ui.events.clear();
        phone.setFile(18, 9, Ufif20Program());
        phone.initResults = c.initResults;
        phone.readResults.clear();
        phone.shortReads.clear();
        if (c.readResult < 0)
            phone.readResults[{18, 9}] = c.readResult;
        if (c.readResult > 0)
            phone.shortReads[{18, 9}] = c.readResult;
        state.firmware.text = c.firmware;
        state.slotMenuEnabled = false;
        std::filesystem::remove_all(dir.path() / "temp.prg");
        if (c.tempPrgBlocked)
            std::filesystem::create_directory(dir.path() / "temp.prg");

        Run(ConvertActionExecute, kSlot);
        EXPECT_EQ(phone.calls, c.calls) << c.name;
        Calls events = c.events;
        // The message names temp.prg with its full path.
        if (c.tempPrgBlocked)
            events.back().replace(events.back().find("TEMP_PRG"), 8,
                                  (dir.path() / "temp.prg").string());
        EXPECT_EQ(ui.events, events) << c.name;
        EXPECT_EQ(phone.file(18, 9), Ufif20Program()) << c.name;
        EXPECT_EQ(std::filesystem::is_regular_file(dir.path() / "temp.prg"), false) << c.name;
        EXPECT_TRUE(state.slotMenuEnabled) << c.name;
        EXPECT_EQ(phone.openSessions(), 0) << c.name;
    }
}

TEST_F(ConvertFlow, FailuresFromTheEraseOnLeaveTheCopyInTempPrg) {
    const size_t n = Ufif20Program().size();
    struct Case {
        const char* name;
        std::vector<int32_t> initResults;
        Calls calls;
        std::optional<Bytes> slotAfter;
        bool namesTheCopy; // the person is told where the converted program is
    };
    const std::vector<Case> cases = {
        // The erase's own session fails: the slot was not touched, and the
        // conversion ends there.
        {"erase session", {0, 1}, Concat({kRead, {"InitGBPMode(1)"}}), Ufif20Program(), false},
        {"write session",
         {0, 0, 1},
         Concat({kRead, kClear, {"InitGBPMode(1)"}}),
         std::nullopt,
         true},
        {"read-back session",
         {0, 0, 0, 1},
         Concat({kRead, kClear, Write(n), {"InitGBPMode(1)"}}),
         ConvertedForZ7(),
         true},
    };
    for (const auto& c : cases) {
        phone.calls.clear();
        ui.events.clear();
        phone.setFile(18, 9, Ufif20Program());
        phone.initResults = c.initResults;
        state.slotMenuEnabled = false;
        EXPECT_TRUE(Run(ConvertActionExecute, kSlot)) << c.name;
        EXPECT_EQ(phone.calls, c.calls) << c.name;
        EXPECT_EQ(ui.eventsOf("message").front(), "ERROR:Can't Init GPB Mode") << c.name;
        EXPECT_EQ(phone.file(18, 9), c.slotAfter) << c.name;
        EXPECT_EQ(ui.eventsOf("message").back() ==
                      "ERROR:Converted program stored at temp.prg file!!!",
                  c.namesTheCopy)
            << c.name;
        EXPECT_EQ(TempPrg(), ConvertedForZ7()) << c.name;
        EXPECT_TRUE(state.slotMenuEnabled) << c.name;
    }
}

TEST_F(ConvertFlow, AWriteBackThatDidNotTakeNamesTempPrg) {
    const std::vector<std::pair<const char*, std::function<void()>>> faults = {
        // The erase empties it, the write is lost.
        {"write lost",
         [&] {
             phone.writeDropped[{18, 9}] = true;
         }},
        // The size is right, the bytes are not: the read-back finds it.
        {"other bytes stored",
         [&] {
             phone.writeAltered[{18, 9}] = true;
         }},
    };
    for (const auto& [name, fault] : faults) {
        SCOPED_TRACE(name);
        phone.writeDropped.clear();
        phone.writeAltered.clear();
        ui.events.clear();
        phone.setFile(18, 9, Ufif20Program());
        fault();
        EXPECT_TRUE(Run(ConvertActionExecute, kSlot));
        EXPECT_EQ(ui.eventsOf("message"), (Calls{kFailed.substr(std::string("message:").size())}));
        EXPECT_EQ(ui.status, "Upload error!");
        EXPECT_EQ(TempPrg(), ConvertedForZ7());
        EXPECT_TRUE(state.slotMenuEnabled);
    }
}

// The grid offers the entry by the slot's tag; a container with that tag is
// not a UFIF 2.0 image, so its bytes go back unchanged.
TEST_F(ConvertFlow, ANonUfif20ContentIsWrittenBackUnchanged) {
    Bytes container = Words({0x004F5A4C, 0, 0, 0, 0, 0x20000000, 100, 0xE852});
    PutWord(container, 32, 0x36AC74);
    phone.setFile(18, 9, container);
    EXPECT_TRUE(Run(ConvertActionExecute, kSlot));
    EXPECT_EQ(ui.eventsOf("status").at(2), "Erasing section...");
    EXPECT_EQ(phone.file(18, 9), container);
    EXPECT_EQ(TempPrg(), container);
}

} // namespace
