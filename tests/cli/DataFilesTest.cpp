// The files in tests/data are ones a person could meet: each is taken through
// adeduze-cli as the person would, and what the phone and the folder hold
// afterwards is checked.
#include "tests/support/CliSandbox.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

const fs::path kData = ADEDUZE_TEST_DATA;

uint32_t WordAt(const Bytes& bytes, size_t offset) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(bytes.at(offset + i)) << (8 * i);
    return value;
}

Bytes FileBytes(const std::string& name) {
    auto bytes = ReadBytes(kData / name);
    EXPECT_TRUE(bytes) << name;
    return bytes.value_or(Bytes{});
}

// snake-ufif20.prg: a UFIF 2.0 program with both address stubs, a
// free-standing address and one no rule moves. Uploaded with the conversion
// for "0x370000 - J7/70 3.10/4" it reads 2.1, its addresses move by
// 0x370000 - 0x36A658, the unknown one is kept and reported; without the
// conversion it lands unchanged.
TEST(DataFiles, Ufif20ProgramIsConvertedOnUpload) {
    CliSandbox box;
    const Bytes original = FileBytes("snake-ufif20.prg");
    const std::string file = (kData / "snake-ufif20.prg").string();

    auto r = box.run({"upload", "18-9", file, "--no-convert"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(box.slot("18-9"), original);

    r = box.run({"upload", "18-9", file, "--convert", "--firmware", "0", "-v"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Bytes converted = box.slot("18-9").value_or(Bytes{});
    ASSERT_EQ(converted.size(), original.size());
    constexpr uint32_t kShift = 0x370000 - 0x36A658;
    EXPECT_EQ(WordAt(converted, 0), 0x20010000u);
    EXPECT_EQ(WordAt(converted, 88), 0x36A9D5u + kShift);  // stub A's operand, mended first
    EXPECT_EQ(WordAt(converted, 156), 0x36AA00u + kShift); // stub B's operand
    EXPECT_EQ(WordAt(converted, 192), 0x36AC74u + kShift); // a free-standing address
    EXPECT_EQ(WordAt(converted, 196), 0x36A700u);          // unknown: kept
    EXPECT_NE(r.err.find("offset: 196; UFIF Address:3581696"), std::string::npos) << r.err;
    for (size_t at = 200; at < original.size(); ++at)
        ASSERT_EQ(converted[at], original[at]) << "byte " << at;
}

// broken-header.elf: an ELF file whose program header puts the embedded
// program header far past the file's end. Nothing is read past the end: the
// slot shows as the program "< ELF >" with tag 0, and the LZO container takes
// its name and tag from the file's first bytes.
TEST(DataFiles, ElfWithAHeaderPastItsEndIsReadWithinTheFile) {
    CliSandbox box;
    WriteText(box.settings(), "[Manager]\nFirstBig=9\nBigSlots=2\nSmallSlots=0\n");
    const Bytes elf = FileBytes("broken-header.elf");
    const std::string file = (kData / "broken-header.elf").string();
    ASSERT_EQ(box.run({"upload", "18-9", file}).status, 0);
    ASSERT_EQ(box.run({"upload", "18-10", file, "--lzo"}).status, 0);

    const auto r = box.run({"--json", "list"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(R"("slot":"18-9","kind":"Program","name":"< ELF >","formatTag":0,)"),
              std::string::npos)
        << r.out;
    const Bytes container = box.slot("18-10").value_or(Bytes{});
    ASSERT_GE(container.size(), 32u);
    EXPECT_EQ(WordAt(container, 0), 0x004F5A4Cu);
    EXPECT_EQ(Bytes(container.begin() + 4, container.begin() + 20),
              Bytes(elf.begin() + 4, elf.begin() + 20));
    EXPECT_EQ(WordAt(container, 20), 0x464C457Fu);
    EXPECT_EQ(WordAt(container, 24), elf.size());
    EXPECT_EQ(WordAt(container, 28), 0xE852u);
}

// truncated.gif: a picture cut off in its image data is still a GIF slot;
// "gif" hands its bytes to the viewer exactly as the slot holds them.
TEST(DataFiles, TruncatedGifIsShownAsItIs) {
    CliSandbox box;
    const Bytes gif = FileBytes("truncated.gif");
    box.setSlot("2-12", gif);
    const auto r = box.run({"gif", "2-12", "--no-open"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadBytes(box.work() / "temp.gif"), gif);
}

// prg3-bad-line.txt: the release line, three good addresses, one with a
// letter that is no hexadecimal digit, a comment, a blank line and an "x"
// number. The bad line and the comment give nothing; the rest, in order.
TEST(DataFiles, Prg3LibraryTextPassesOverItsBadLine) {
    CliSandbox box;
    const auto r = box.run({"prg3-lib", (kData / "prg3-bad-line.txt").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    Bytes table;
    for (uint32_t word : {3u, 0x00A01234u, 0x00A01238u, 0x00A01240u, 0x1F4u})
        for (size_t i = 0; i < 4; ++i)
            table.push_back(static_cast<uint8_t>(word >> (8 * i)));
    EXPECT_EQ(box.slot("2-16"), table);
}

// damaged-manifest-backup/: a backup whose manifest.json was cut off. Restore
// and diff refuse it before any phone call; the phone keeps what it held.
TEST(DataFiles, BackupWithADamagedManifestIsRefusedWhole) {
    CliSandbox box;
    box.setSlot("18-9", Bytes(40, 0x18));
    box.setPhoneIni("[faults]\nInitGBPMode = -1\n"); // a run that reached the phone would say so
    const std::string dir = (kData / "damaged-manifest-backup").string();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"restore", dir, "--yes"}, {"diff", dir}}) {
        const auto r = box.run(args);
        EXPECT_EQ(r.status, 1) << args[0] << r.err;
        EXPECT_NE(r.err.find("ERROR: "), std::string::npos) << args[0] << r.err;
        EXPECT_EQ(r.err.find("Can't Init GPB Mode"), std::string::npos) << args[0] << r.err;
        EXPECT_EQ(box.slot("18-9"), Bytes(40, 0x18)) << args[0];
        EXPECT_FALSE(box.slot("2-18")) << args[0];
    }
}

} // namespace
