// Every command of adeduze-cli, run as its own process against libgbp.so and
// a phone folder: what it prints, what lands in the phone, its exit status.
#include "tests/support/CliSandbox.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>

namespace {

// A program image: its tag as word 0, its name in bytes 4..19, then `size`
// bytes in all of a filler that no conversion rule touches.
Bytes Program(uint32_t tag, const std::string& name, size_t size) {
    // Starts as `size` bytes of 0x11 filler, so the header written below only overwrites the first
    // 20 bytes and the image keeps the asked-for length.
    Bytes bytes(size, 0x11);
    // Stores the tag little-endian, lowest byte first: 0x20010000 becomes 00 00 01 20 in bytes
    // 0..3.
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(tag >> (8 * i));
    // Clears the whole 16-byte name field first, so a name shorter than 16 bytes ends in zeros
    // rather than in filler.
    std::fill(bytes.begin() + 4, bytes.begin() + 20, 0);
    std::memcpy(bytes.data() + 4, name.data(), name.size());
    return bytes;
}

// Reads a little-endian 32-bit word, the inverse of the tag layout in Program. For example, bytes
// 4C 5A 4F 00 give 0x004F5A4C. at() throws if fewer than four bytes follow `offset`.
uint32_t WordAt(const Bytes& bytes, size_t offset) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(bytes.at(offset + i)) << (8 * i);
    return value;
}

// Writes `value` little-endian at `offset`. at() throws rather than growing the vector, so the
// offset must lie within an existing image.
void PutWord(Bytes& bytes, size_t offset, uint32_t value) {
    for (size_t i = 0; i < 4; ++i)
        bytes.at(offset + i) = static_cast<uint8_t>(value >> (8 * i));
}

// Copies the characters without a terminating zero: Text("GIF89a") is 6 bytes.
Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Takes the left operand by value and appends to that copy, so neither argument changes. For
// example, Text("GIF89a") + Bytes(44, 0x22) is 50 bytes.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Three big slots from 18-9 and one small slot, 2-10.
constexpr const char* kFourRows =
    "[Manager]\nCOM-Port=0\nFirstBig=9\nBigSlots=3\nFirstSmall=10\nSmallSlots=1\n";

// Each test gets a fresh sandbox. Under kFourRows, 18-9 holds a 100-byte program, 18-10 has no
// slot file, 18-11 holds a 50-byte GIF and 2-10 holds 10 bytes of data.
class CliCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteText(box.settings(), kFourRows);
        box.setSlot("18-9", Program(0x20010000, "Hello", 100));
        // The 50 bytes here are the size that list and total18 report for 18-11.
        box.setSlot("18-11", Text("GIF89a") + Bytes(44, 0x22));
        box.setSlot("2-10", Bytes(10, 0x55));
    }

    // A preference record: menu "Progs and data", no library slot, autorun 18-12.
    static Bytes PrefRecordBytes() {
        // Bytes 0..3 are the magic and byte 4 is menu mode 7. Bytes 6..7 are zero, which names no
        // library slot and reads as 2-17. Bytes 8..9 give file 12, then section 18, which is
        // autorun 18-12. The trailing AB CD is kept by prefs-set, as the cases below show.
        return Bytes{'Z', 'U', 'V', '2', 0x07, 0, 0, 0, 12, 18, 0xAB, 0xCD};
    }

    // Built anew for each TEST_F, so slots a test changes never reach the next test.
    CliSandbox box;
};

TEST_F(CliCommands, ListPrintsOneLinePerConfiguredRow) {
    // Data goes to stdout and the status text goes to stderr. Row numbers restart at 1 for the
    // small range.
    const auto r = box.run({"list"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1. {18-9}  Hello  100  UFIF 2.1\n"
                     "2. {18-10}  < Empty >  0\n"
                     "3. {18-11}  < GIF-File >  50\n"
                     "1. {2-10}  < Data >  10\n");
    EXPECT_EQ(r.err, "Update done!\n");
}

// The big run stops at the slot that fails; the small run still goes on.
TEST_F(CliCommands, AFailedFullRefreshMarksTheRowsItDidNotScan) {
    // A fault on the first big slot leaves all three big rows unscanned, and the run still exits
    // with 1.
    box.setPhoneIni("[faults]\nReadNVMFile 18-9 = -8\n");
    auto r = box.run({"list"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "1. {18-9}  (not scanned)\n"
                     "2. {18-10}  (not scanned)\n"
                     "3. {18-11}  (not scanned)\n"
                     "1. {2-10}  < Data >  10\n");
    r = box.run({"list", "--json"});
    EXPECT_EQ(r.status, 1);
    // Only the fourth object, 2-10, reports scanned true.
    const auto rows = nlohmann::ordered_json::parse(r.out);
    ASSERT_EQ(rows.size(), 4u);
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i]["scanned"], i == 3) << i;
}

TEST_F(CliCommands, ControlCharactersInNamesAreEscapedInText) {
    // Byte 0x98 of a Windows-1251 name is the C1 control U+0098; 0xC0 is a
    // letter and stays one.
    box.setSlot("18-9", Program(0x20010000,
                                "A\x1b[2JB\tC\x7f\x98"
                                "D\xC0",
                                100));
    // refresh prints the same row format as list, so the escaping is checked on one row.
    const auto r = box.run({"refresh", "18-9"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Each control character is escaped per UTF-8 byte. ESC becomes \x1B, tab becomes \x09 and DEL
    // becomes \x7F. U+0098 is written as its two bytes \xC2\x98. 0xC0 is printed raw as its UTF-8
    // letter D0 90. "[2J" is printable and stays.
    EXPECT_EQ(r.out, "1. {18-9}  A\\x1B[2JB\\x09C\\x7F\\xC2\\x98D\xD0\x90  100  UFIF 2.1\n");
}

TEST_F(CliCommands, ListJsonGivesOneObjectPerRow) {
    const auto r = box.run({"list", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto rows = nlohmann::ordered_json::parse(r.out);
    ASSERT_EQ(rows.size(), 4u);
    // 536936448 is 0x20010000, the tag Program wrote, given in decimal.
    EXPECT_EQ(rows[0].dump(),
              R"({"row":1,"section":18,"file":9,"slot":"18-9","kind":"Program",)"
              R"("name":"Hello","formatTag":536936448,"fw":"UFIF 2.1","size":100,)"
              R"("compressed":false,"unpackedSize":0,"iconIndex":107,"scanned":true})");
    EXPECT_EQ(rows[1]["kind"], "Empty");
    EXPECT_EQ(rows[1]["fw"], "");
    EXPECT_EQ(rows[1]["iconIndex"], 110);
    EXPECT_EQ(rows[2]["kind"], "Gif");
    // JSON rows count across both ranges, 1 to 4, while the text form restarts at 1 for 2-10.
    EXPECT_EQ(rows[3]["row"], 4);
    EXPECT_EQ(rows[3]["slot"], "2-10");
    EXPECT_EQ(rows[3]["kind"], "Data");
}

TEST_F(CliCommands, RefreshPrintsItsRowAndUsesTheScratchRowOutsideTheRanges) {
    // 18-40 lies outside the big range 18-9..18-11, so refresh prints it as row 0.
    box.setSlot("18-40", Program(0x20031004, "Far", 64));
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    // The cases show three things. "18-09" is accepted and printed as 18-9. --no-headers leaves
    // the name blank and the firmware 0.0.0/0 while keeping the size. A JSON refresh is still an
    // array of one row.
    const Case cases[] = {
        {{"refresh", "18-09"}, "1. {18-9}  Hello  100  UFIF 2.1\n"},
        {{"refresh", "18-40"}, "0. {18-40}  Far  64  3.10/4\n"},
        {{"--no-headers", "refresh", "18-9"}, "1. {18-9}    100  0.0.0/0\n"},
        {{"refresh", "2-10", "--json"},
         "[\n{\"row\":4,\"section\":2,\"file\":10,\"slot\":\"2-10\",\"kind\":\"Data\",\"name\":"
         "\"< Data >\",\"formatTag\":0,\"fw\":\"\",\"size\":10,\"compressed\":false,"
         "\"unpackedSize\":0,\"iconIndex\":-1,\"scanned\":true}\n]\n"},
    };
    // All cases share one sandbox; refresh leaves the slots as they were.
    for (const auto& c : cases) {
        const auto r = box.run(c.args);
        EXPECT_EQ(r.status, 0) << c.args[0] << ' ' << r.err;
        EXPECT_EQ(r.out, c.out);
    }
}

TEST_F(CliCommands, UploadTrimsTrailingNopsAndReportsSuccess) {
    const Bytes image = Program(0x20010000, "Up", 64);
    // The image ends in 0x11 filler, so only the four appended bytes, two 0xC0 0x46 pairs, are
    // trailing and get trimmed.
    WriteBytes(box.work() / "up.prg", image + Bytes{0xC0, 0x46, 0xC0, 0x46});
    // -v sends the status texts to stderr. stdout stays empty because upload prints no row.
    const auto r = box.run({"-v", "upload", "18-10", "up.prg"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(box.slot("18-10"), image);
    EXPECT_NE(r.err.find("Uploading data...\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("OK!: Section uploaded sucsessfully!\n"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
}

TEST_F(CliCommands, UploadLzoStoresAContainerTheScanShowsAsCompressed) {
    // 4000 bytes of one filler value compress well, so the container must come out smaller than
    // the image.
    const Bytes image = Program(0x20010000, "Packed", 4000);
    WriteBytes(box.work() / "p.prg", image);
    ASSERT_EQ(box.run({"upload", "18-10", "p.prg", "--lzo"}).status, 0);
    const auto slot = box.slot("18-10");
    ASSERT_TRUE(slot);
    EXPECT_EQ(WordAt(*slot, 0), 0x004F5A4Cu); // "LZO\0"
    EXPECT_LT(slot->size(), image.size());

    // The scan looks inside the container. It reports the inner name and the unpacked length of
    // 4000, not the stored size.
    const auto r = box.run({"--json", "refresh", "18-10"});
    const auto row = nlohmann::json::parse(r.out).at(0);
    EXPECT_EQ(row["name"], "Packed");
    EXPECT_EQ(row["compressed"], true);
    EXPECT_EQ(row["unpackedSize"], 4000);
    EXPECT_NE(box.run({"refresh", "18-10"}).out.find("  LZO("), std::string::npos);
}

TEST_F(CliCommands, TheConversionQuestionIsAnsweredByTheOptions) {
    Bytes ufif20 = Program(0x20000000, "Old", 64);
    PutWord(ufif20, 24, 0x36A97C); // a free-standing UFIF address the conversion moves
    WriteBytes(box.work() / "old.prg", ufif20);
    Bytes z7 = ufif20;
    PutWord(z7, 0, 0x20010000);
    // The address keeps its offset from one base while moving to the other: 0x36A97C - 0x36A658 =
    // 0x324, and 0x324 + 0x37BDD8 = 0x37C0FC. Word 0 also changes from 0x20000000 to the UFIF 2.1
    // tag.
    PutWord(z7, 24, 0x36A97C - 0x36A658 + 0x37BDD8);

    struct Case {
        std::vector<std::string> options;
        int status;
        std::optional<Bytes> slot;
    };
    // Firmware given as "6" and firmware given by its full label must produce the same bytes.
    const Case cases[] = {
        {{}, 1, std::nullopt}, // no terminal to ask: cancelled, nothing written
        {{"--no-convert"}, 0, ufif20},
        {{"--convert", "--firmware", "6"}, 0, z7},
        {{"--convert", "--firmware", "0x37BDD8 - Z7 4.5.6/4"}, 0, z7},
    };
    for (const auto& c : cases) {
        // Each case starts with 18-10 absent, so the nullopt expected for the cancelled run really
        // means nothing was written.
        std::filesystem::remove(box.nvm() / "18-10");
        std::vector<std::string> args{"upload", "18-10", "old.prg"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto r = box.run(args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(box.slot("18-10"), c.slot);
        // A cancelled run must tell the user which options answer the question.
        if (c.status == 1) {
            EXPECT_NE(r.err.find("--convert"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("--no-convert"), std::string::npos) << r.err;
        }
    }
}

TEST_F(CliCommands, DownloadWritesTheSlotsBytes) {
    const auto r = box.run({"download", "18-9", "saved.bin"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadBytes(box.work() / "saved.bin"), box.slot("18-9"));

    // A name is the system's bytes, UTF-8 or not.
    const std::string latin1 = "caf\xE9.bin";
    EXPECT_EQ(box.run({"download", "18-9", latin1}).status, 0);
    EXPECT_EQ(ReadBytes(box.work() / latin1), box.slot("18-9"));
}

TEST_F(CliCommands, ClearErasesTheSlotAndShowsStatusTextsOnlyWhenVerbose) {
    // Without --verbose, a successful clear writes nothing to stderr.
    auto r = box.run({"clear", "18-9"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(box.slot("18-9"));
    EXPECT_EQ(r.err, "");

    // The first run erased 18-9, so it is refilled before the verbose run.
    box.setSlot("18-9", Bytes(5, 1));
    r = box.run({"clear", "18-9", "--verbose"});
    EXPECT_EQ(r.err, "Erasing section...\nRefreshing section 18-9...\nErased!\n");
}

TEST_F(CliCommands, ConvertRewritesAUfif20ProgramAndLeavesAnythingElseAlone) {
    box.setSlot("18-10", Program(0x20000000, "Old", 64));
    auto r = box.run({"convert", "18-10", "--firmware", "0"});
    EXPECT_EQ(r.status, 0) << r.err;
    const auto slot = box.slot("18-10");
    ASSERT_TRUE(slot);
    EXPECT_EQ(WordAt(*slot, 0), 0x20010000u);
    // convert also leaves its result as temp.prg in the working directory, byte-equal to the slot.
    EXPECT_EQ(ReadBytes(box.work() / "temp.prg"), slot);

    // Removes the earlier temp.prg so the refused run can show that it writes none.
    std::filesystem::remove(box.work() / "temp.prg");
    const auto before = box.slot("18-9");
    // 18-9 already carries the UFIF 2.1 tag, so there is nothing to convert.
    r = box.run({"convert", "18-9"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "ERROR: Slot 18-9 holds no UFIF 2.0 program; nothing was converted.\n");
    EXPECT_EQ(box.slot("18-9"), before);
    EXPECT_FALSE(std::filesystem::exists(box.work() / "temp.prg"));
}

TEST_F(CliCommands, GifWritesTempGifInTheCurrentDirectory) {
    const auto r = box.run({"gif", "18-11", "--no-open"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadBytes(box.work() / "temp.gif"), box.slot("18-11"));

    // Removes the file so the refused run can show it leaves none behind.
    std::filesystem::remove(box.work() / "temp.gif");
    const auto refused = box.run({"gif", "18-9", "--no-open"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "ERROR: Slot 18-9 holds no GIF picture; nothing was written.\n");
    EXPECT_FALSE(std::filesystem::exists(box.work() / "temp.gif"));
}

TEST_F(CliCommands, PrefsPrintsTheRecord) {
    box.setSlot("2-18", PrefRecordBytes());
    auto r = box.run({"prefs"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Zero library bytes still read as 2-17.
    EXPECT_EQ(r.out, "Menu mode: Progs and data\nLibrary slot: 2-17\nAutorun slot: 18-12\n");

    r = box.run({"prefs", "--json"});
    EXPECT_EQ(r.out, R"({"length":12,"menuMode":7,"library":"2-17","autorun":"18-12"})"
                     "\n");

    // A 4-byte record has no menu mode or autorun byte, so JSON gives null for both. length
    // reports the record's byte count.
    box.setSlot("2-18", Bytes{'Z', 'U', 'V', '2'}); // too short for a menu mode or autorun
    r = box.run({"--json", "prefs"});
    EXPECT_EQ(r.out, R"({"length":4,"menuMode":null,"library":"2-17","autorun":null})"
                     "\n");
}

TEST_F(CliCommands, PrefsSetChangesOnlyWhatIsGiven) {
    struct Case {
        std::vector<std::string> options;
        Bytes record;
    };
    // A record that names no library slot gets the one it stands for, 2-17.
    const Case cases[] = {
        {{"--menu", "all", "--autorun", "off"},
         {'Z', 'U', 'V', '2', 0xFF, 0, 17, 2, 0, 0, 0xAB, 0xCD}},
        {{"--library", "2-012", "--autorun", "18-10"},
         {'Z', 'U', 'V', '2', 0x07, 0, 12, 2, 10, 18, 0xAB, 0xCD}},
        {{}, {'Z', 'U', 'V', '2', 0x07, 0, 17, 2, 12, 18, 0xAB, 0xCD}},
    };
    for (const auto& c : cases) {
        // Each case starts from the same record, because the previous case rewrote it.
        box.setSlot("2-18", PrefRecordBytes());
        std::vector<std::string> args{"prefs-set"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto r = box.run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(box.slot("2-18"), c.record);
    }
}

TEST_F(CliCommands, Ufif2LibraryGoesWhereTheRecordSaysOnceConfirmed) {
    box.setSlot("2-18", PrefRecordBytes()); // names no library slot: 2-17
    const Bytes kLibrary{'L', 'I', 'B', 0, 'b', 'o', 'd', 'y'};
    // The trailing 0xC0 0x46 pair is trimmed, so 8 bytes are stored, as the success line reports.
    WriteBytes(box.work() / "lib.bin", kLibrary + Bytes{0xC0, 0x46});

    // Without --yes and with no terminal to ask, the run refuses, exits 1 and writes no slot.
    auto r = box.run({"ufif2-lib", "lib.bin"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("--yes"), std::string::npos) << r.err;
    EXPECT_FALSE(box.slot("2-17"));

    r = box.run({"--yes", "ufif2-lib", "lib.bin"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(box.slot("2-17"), kLibrary);
    EXPECT_EQ(r.err, "OK!: Section uploaded sucsessfully! Size: 8 bytes\n");
}

TEST_F(CliCommands, Prg3LibraryIsWrittenInto2To16) {
    // "RELEASE=3" becomes word 3 and "00A01234" becomes 34 12 A0 00, both little-endian. The name
    // "first" and the comment line store nothing.
    WriteText(box.work() / "lib.txt", "RELEASE=3\n00A01234 first\n# comment\n");
    const auto r = box.run({"prg3-lib", "lib.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(box.slot("2-16"), (Bytes{3, 0, 0, 0, 0x34, 0x12, 0xA0, 0}));
}

TEST_F(CliCommands, Total18AddsFiles0To31) {
    box.setSlot("18-0", Bytes(7, 1));
    box.setSlot("18-31", Bytes(20, 1));
    box.setSlot("18-32", Bytes(1000, 1)); // beyond the range counted
    const auto r = box.run({"total18"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Counts 18-0, 18-9, 18-11 and 18-31. 18-10 is empty, and 18-32 and 2-10 lie outside the
    // range.
    EXPECT_EQ(r.err, "Total Section 18xx size = 177\n"); // 7 + 100 + 50 + 20
}

TEST_F(CliCommands, MergeWritesTheListInTheReferenceOrder) {
    // The reference list is read from the working directory under this fixed name. Only its order
    // is used, not its addresses.
    WriteText(box.work() / "514lg4.lib", "# reference\nA0000000 strlen\nA0000000 memcpy\n");
    WriteText(box.work() / "mine.lib", "# mine\n00A01234 memcpy\n00B05678 strlen\n");
    const auto r = box.run({"merge", "mine.lib"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The merged list keeps mine.lib's addresses and comment, follows the reference order (strlen
    // before memcpy) and ends lines with CRLF.
    EXPECT_EQ(ReadBytes(box.work() / "mine.lib_"),
              Text("# mine\r\n00B05678 strlen\r\n00A01234 memcpy\r\n"));
}

TEST_F(CliCommands, NvmUploadAndClearWorkOn17To19) {
    WriteBytes(box.work() / "any.bin", Bytes{1, 2, 3});
    // Any file content goes to 17-19; no slot argument is taken.
    auto r = box.run({"nvm-upload", "any.bin"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(box.slot("17-19"), (Bytes{1, 2, 3}));

    r = box.run({"nvm-clear"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(box.slot("17-19"));
}

} // namespace

// probe asks each port and ends every session it opened: the phone is free
// afterwards and unchanged.
TEST_F(CliCommands, ProbeNamesTheLibraryItsFunctionsAndEachPortsAnswer) {
    // Snapshot taken so the end of the test can show that probe changed no slot.
    const auto before = box.slot("18-9");
    const CliRun text = box.run({"probe"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("Library: libgbp.so (native)\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("  WriteNVMFile: found\n"), std::string::npos);
    // Only COM1 holds a phone in the sandbox, so COM2 answers -2.
    EXPECT_NE(text.out.find("COM1: InitGBPMode answered 0: a phone answered"), std::string::npos);
    EXPECT_NE(text.out.find("COM2: InitGBPMode answered -2: no phone answered"), std::string::npos);

    const CliRun json = box.run({"--json", "probe"});
    ASSERT_EQ(json.status, 0) << json.err;
    const auto report = nlohmann::json::parse(json.out);
    EXPECT_EQ(report["library"], "libgbp.so");
    EXPECT_EQ(report["throughWine"], false);
    EXPECT_EQ(report["functions"]["GetNVMFileSize"], "GetNVMFileSize");
    // One entry per port, with COM1 first.
    ASSERT_EQ(report["ports"].size(), 4u);
    EXPECT_EQ(report["ports"][0]["answer"], 0);
    // A native library reports throughWine false and leaves out the dosdevices key.
    EXPECT_FALSE(report.contains("dosdevices"));
    // Every session was ended: the phone opens again at once.
    EXPECT_EQ(box.run({"list"}).status, 0);
    EXPECT_EQ(box.slot("18-9"), before);
}
