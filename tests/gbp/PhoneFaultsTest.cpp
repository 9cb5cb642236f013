/*
 * Checks the [faults] section of a port's phone.ini, which makes chosen libgbp calls answer a
 * given code instead of acting. An entry names a call, a section-file slot for slot calls, and
 * optionally #n to hit only the nth such call. A numbered entry wins over an unnumbered one for
 * the same call. Calls are counted per phone, across sessions and across rewrites of the file.
 * Besides numbers, other-bytes and short change what a write or read stores while keeping its
 * size. A malformed or oversized file makes InitGBPMode answer kBadConfig and open nothing.
 */
#include "PhoneFolderTest.h"

#include "gbp/PhoneCodes.h"

#include <algorithm>
#include <limits>

namespace fs = std::filesystem;

using PhoneFaults = PhoneFolderTest;

TEST_F(PhoneFaults, InitFaultsPickEveryOrTheNthOpenOfThePhone) {
    const auto& p = phone();
    // Open 1 succeeds, open 2 answers -1, open 3 succeeds, open 4 answers 0 yet opens no session,
    // and open 5 succeeds again.
    writeIni("[faults]\nInitGBPMode#2 = -1\nInitGBPMode#4 = 0\n");
    ASSERT_EQ(p.InitGBPMode(1), 0);
    EXPECT_EQ(p.EndGBPMode(), 0);
    EXPECT_EQ(p.InitGBPMode(1), -1);
    EXPECT_EQ(p.GetNVMFileSize(18, 9), gbp::kNoSession);
    ASSERT_EQ(p.InitGBPMode(1), 0);
    EXPECT_EQ(p.EndGBPMode(), 0);
    // A faulted open answers as told, even 0, and opens nothing.
    EXPECT_EQ(p.InitGBPMode(1), 0);
    EXPECT_EQ(p.GetNVMFileSize(18, 9), gbp::kNoSession);
    ASSERT_EQ(p.InitGBPMode(1), 0);
    EXPECT_EQ(p.EndGBPMode(), 0);

    // The count carries on: the next open is the sixth and answers -1 from the unnumbered entry,
    // the seventh answers 1 because #7 outranks it, and the eighth answers -1 again.
    writeIni("[faults]\nInitGBPMode = -1\nInitGBPMode#7 = 1\n");
    EXPECT_EQ(p.InitGBPMode(1), -1);
    EXPECT_EQ(p.InitGBPMode(1), 1);
    EXPECT_EQ(p.InitGBPMode(1), -1);
}

TEST_F(PhoneFaults, SlotFaultsHitOnlyTheirCallAndSlot) {
    const auto& p = phone();
    put("18-9", BytePattern(300, 1));
    put("18-10", BytePattern(300, 2));
    // Each entry targets one call on one slot, so other calls on that slot and the same call on
    // other slots answer normally.
    writeIni("[faults]\n"
             "GetNVMFileSize 18-9 = -12\n"
             "ReadNVMFile 18-10#2 = -2147483648\n"
             "WriteNVMFile 18-9 = 0\n"
             "ClearNVMFile 18-10 = -3\n"
             "EndGBPMode#1 = -7\n");
    ASSERT_EQ(p.InitGBPMode(1), 0);
    EXPECT_EQ(p.GetNVMFileSize(18, 9), -12);
    EXPECT_EQ(p.GetNVMFileSize(18, 10), 300);

    Bytes buffer(128);
    EXPECT_EQ(p.ReadNVMFile(18, 9, buffer.data(), 128), 128);
    EXPECT_EQ(p.ReadNVMFile(18, 10, buffer.data(), 128), 128);
    // Refilled with a marker so the faulted second read is seen to store nothing.
    buffer.assign(128, 0xEE);
    EXPECT_EQ(p.ReadNVMFile(18, 10, buffer.data(), 128), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(buffer, Bytes(128, 0xEE));
    EXPECT_EQ(p.ReadNVMFile(18, 10, buffer.data(), 128), 128);

    // A faulted write or clear stores nothing.
    const Bytes bytes = BytePattern(50, 3);
    EXPECT_EQ(p.WriteNVMFile(18, 9, bytes.data(), 50), 0);
    EXPECT_EQ(contents("18-9"), BytePattern(300, 1));
    EXPECT_EQ(p.ClearNVMFile(18, 10), -3);
    EXPECT_EQ(contents("18-10"), BytePattern(300, 2));
    EXPECT_EQ(p.WriteNVMFile(18, 11, bytes.data(), 50), 50);
    EXPECT_EQ(p.ClearNVMFile(18, 11), 0);

    // The faulted end still ends the session.
    EXPECT_EQ(p.EndGBPMode(), -7);
    EXPECT_EQ(p.GetNVMFileSize(18, 10), gbp::kNoSession);
    ASSERT_EQ(p.InitGBPMode(1), 0);
    EXPECT_EQ(p.EndGBPMode(), 0);
}

TEST_F(PhoneFaults, ACountingFaultAnswersItsCountButStoresAtMostTheCapacity) {
    const auto& p = phone();
    put("18-9", BytePattern(300));
    put("2-18", BytePattern(12));
    // Counts out of proportion to the data: the read of 18-9 answers the int32 maximum, and 2-18
    // claims that size but reads back 5.
    writeIni("[faults]\nReadNVMFile 18-9 = 2147483647\nGetNVMFileSize 2-18 = "
             "2147483647\nReadNVMFile 2-18 = 5\n");
    ASSERT_EQ(p.InitGBPMode(1), 0);
    // Sixteen marker bytes past the 128-byte capacity show the huge answer never makes the phone
    // store beyond it.
    Bytes buffer(128 + 16, 0xEE);
    EXPECT_EQ(p.ReadNVMFile(18, 9, buffer.data(), 128), std::numeric_limits<int32_t>::max());
    const Bytes program = BytePattern(300);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 128),
              Bytes(program.begin(), program.begin() + 128));
    EXPECT_EQ(Bytes(buffer.begin() + 128, buffer.end()), Bytes(16, 0xEE));

    EXPECT_EQ(p.GetNVMFileSize(2, 18), std::numeric_limits<int32_t>::max());
    Bytes record(12);
    EXPECT_EQ(p.ReadNVMFile(2, 18, record.data(), 12), 5);
    // The answer 5 is only reported; the read still stores all 12 bytes.
    EXPECT_EQ(record, BytePattern(12));
    EXPECT_EQ(p.EndGBPMode(), 0);
}

// The two faults a size check alone cannot see: a write that stores other
// bytes of the same length, and a read that stores and answers fewer bytes
// than the file holds.
TEST_F(PhoneFaults, OtherBytesAndShortReadsKeepTheSizeButNotTheBytes) {
    const auto& p = phone();
    put("18-10", BytePattern(300, 2));
    put("2-13", Bytes{});
    writeIni("[faults]\nWriteNVMFile 18-9#1 = other-bytes\nReadNVMFile 18-10 = short\n"
             "ReadNVMFile 2-13 = short\nReadNVMFile 18-11 = short\n");
    ASSERT_EQ(p.InitGBPMode(1), 0);
    const Bytes bytes = BytePattern(50, 3);
    EXPECT_EQ(p.WriteNVMFile(18, 9, bytes.data(), 50), 50);
    // The stored bytes have the asked length, so size checks pass; only comparing the bytes shows
    // the fault.
    EXPECT_EQ(p.GetNVMFileSize(18, 9), 50);
    ASSERT_EQ(contents("18-9").size(), 50u);
    for (size_t i = 0; i < 50; ++i)
        EXPECT_NE(contents("18-9")[i], bytes[i]) << i;
    EXPECT_EQ(p.WriteNVMFile(18, 9, bytes.data(), 50), 50); // only the first write
    EXPECT_EQ(contents("18-9"), bytes);

    // One byte short of what a normal read stores, within the capacity too.
    Bytes buffer(400, 0xEE);
    // The file holds 300 bytes, so the read answers and stores 299; with capacity 128 a normal
    // read would store 128, so this one answers 127.
    EXPECT_EQ(p.ReadNVMFile(18, 10, buffer.data(), 400), 299);
    const Bytes held = BytePattern(300, 2);
    EXPECT_TRUE(std::equal(held.begin(), held.begin() + 299, buffer.begin()));
    EXPECT_EQ(buffer[299], 0xEE);
    EXPECT_EQ(p.ReadNVMFile(18, 10, buffer.data(), 128), 127);
    // An empty or absent file reads as it would without the fault.
    EXPECT_EQ(p.ReadNVMFile(2, 13, buffer.data(), 128), 0);
    EXPECT_EQ(p.ReadNVMFile(18, 11, buffer.data(), 128), gbp::kNoSuchFile);
    EXPECT_EQ(p.EndGBPMode(), 0);
}

TEST_F(PhoneFaults, CallsAreCountedPerPhoneAcrossSessions) {
    const auto& p = phone();
    fs::create_directories(root / "COM2");
    WriteText(root / "COM2" / "phone.ini", "[faults]\nInitGBPMode#2 = -9\n");
    writeIni("[faults]\nInitGBPMode#2 = -8\nGetNVMFileSize 18-9#3 = -12\n");

    // GetNVMFileSize calls 1 and 2 on 18-9 happen in this session; the third comes in a later one.
    ASSERT_EQ(p.InitGBPMode(1), 0);
    EXPECT_EQ(p.GetNVMFileSize(18, 9), gbp::kNoSuchFile);
    EXPECT_EQ(p.GetNVMFileSize(18, 9), gbp::kNoSuchFile);
    EXPECT_EQ(p.EndGBPMode(), 0);
    // COM2 keeps its own count: this is its first open, though COM1 has had one already.
    ASSERT_EQ(p.InitGBPMode(2), 0);
    EXPECT_EQ(p.EndGBPMode(), 0);
    EXPECT_EQ(p.InitGBPMode(1), -8);
    EXPECT_EQ(p.InitGBPMode(2), -9);
    ASSERT_EQ(p.InitGBPMode(1), 0);
    EXPECT_EQ(p.GetNVMFileSize(18, 9), -12);
    EXPECT_EQ(p.GetNVMFileSize(18, 9), gbp::kNoSuchFile);
    EXPECT_EQ(p.EndGBPMode(), 0);
}

TEST_F(PhoneFaults, AMalformedPhoneIniKeepsThePhoneFromAnswering) {
    const auto& p = phone();
    // Each text is refused whole for one of these: a bad or out-of-range number, a repeated key,
    // or a line or section that is not well formed. Also refused are a fault missing or misplacing
    // its slot or count, a value beyond int32, a trailing comment, hex, one slot written two ways,
    // and other-bytes or short on calls they do not apply to.
    const char* malformed[] = {
        "capacity = abc\n",
        "capacity = -1\n",
        "capacity =\n",
        "baud = 1e3\n",
        "baud = 4294967296\n",
        "capacity = 10\ncapacity = 20\n",
        "just some words\n",
        "[faults\n",
        "= 5\n",
        "[faults]\nReadNVMFile = -1\n",
        "[faults]\nReadNVMFile 18 = -1\n",
        "[faults]\nReadNVMFile 18-256 = -1\n",
        "[faults]\nReadNVMFile 18-9 #2 = -1\n",
        "[faults]\nReadNVMFile 18-9#0 = -1\n",
        "[faults]\nInitGBPMode 18-9 = -1\n",
        "[faults]\nInitGBPMode#x = -1\n",
        "[faults]\nReadNVMFile 18-9 = 2147483648\n",
        "[faults]\nReadNVMFile 18-9 = -2147483649\n",
        "[faults]\nReadNVMFile 18-9 = -12 ; note\n",
        "[faults]\nReadNVMFile 18-9 = 0x10\n",
        "[faults]\nReadNVMFile 18-9 = -1\nReadNVMFile 18-09 = -2\n",
        "[faults]\nReadNVMFile 18-9 = other-bytes\n",
        "[faults]\nWriteNVMFile 18-9 = short\n",
        "[faults]\nGetNVMFileSize 18-9 = short\n",
    };
    for (const char* text : malformed) {
        SCOPED_TRACE(text);
        writeIni(text);
        EXPECT_EQ(p.InitGBPMode(1), gbp::kBadConfig);
        EXPECT_EQ(p.GetNVMFileSize(18, 9), gbp::kNoSession);
    }
    // A folder where phone.ini should be is refused the same way, not read as an empty file.
    fs::remove(com1 / "phone.ini");
    fs::create_directory(com1 / "phone.ini");
    EXPECT_EQ(p.InitGBPMode(1), gbp::kBadConfig);
}

// The file is read in bounded memory; one byte past 64 KiB is too large.
TEST_F(PhoneFaults, APhoneIniLargerThan64KiBIsRefusedWithTheReason) {
    const auto& p = phone();
    writeIni(std::string(64 * 1024, '\n'));
    ASSERT_EQ(p.InitGBPMode(1), 0);
    EXPECT_EQ(p.EndGBPMode(), 0);

    writeIni(std::string(64 * 1024 + 1, '\n'));
    testing::internal::CaptureStderr();
    EXPECT_EQ(p.InitGBPMode(1), gbp::kBadConfig);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("phone.ini: is larger than 64 KiB"), std::string::npos) << said;
    EXPECT_EQ(p.GetNVMFileSize(18, 9), gbp::kNoSession);
}

TEST_F(PhoneFaults, UnknownKeysCommentsAndLineEndingsAreAccepted) {
    const auto& p = phone();
    // Accepted: a leading UTF-8 byte order mark, ; and # comments, CRLF endings, spaces and tabs
    // around keys and values, and unknown keys, sections and call names. So are keys in unknown
    // sections even with bad values, a leading zero in the file number, a plus sign, and a last
    // line with no newline.
    writeIni("\xEF\xBB\xBF; written by hand\r\n"
             "# another comment\r\n"
             "colour = blue\r\n"
             "  capacity\t=  2000  \r\n"
             "\r\n"
             "[display]\r\n"
             "capacity = nonsense\r\n"
             "[faults]\r\n"
             "SendSms 18-9 = 1\r\n"
             "GetNVMFileSize   18-09#1 = +4\r\n"
             "GetNVMFileSize 18-9 = -12");
    ASSERT_EQ(p.InitGBPMode(1), 0);
    // The #1 entry answers the first call and the unnumbered one every later call.
    EXPECT_EQ(p.GetNVMFileSize(18, 9), 4);
    EXPECT_EQ(p.GetNVMFileSize(18, 9), -12);
    const Bytes bytes = BytePattern(2001);
    // The top-level capacity of 2000 holds, so 2001 bytes do not fit; the nonsense value under
    // [display] had no effect.
    EXPECT_EQ(p.WriteNVMFile(18, 10, bytes.data(), 2001), gbp::kOutOfMemory);
    EXPECT_EQ(p.EndGBPMode(), 0);
}
