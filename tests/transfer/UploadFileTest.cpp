/*
 * Tests the reader that takes a local file for upload without holding more than the limit in
 * memory. Its result must equal what TrimTrailingNops gives on the whole file, compared with the
 * limit. Hand-picked cases probe the limit boundary, and an exhaustive sweep covers every short
 * file over three byte values. Further tests cover sparse, unopenable and unreadable files and the
 * plain prefix reader.
 */
#include "transfer/UploadFile.h"

#include "common/AppError.h"
#include "tests/support/BytePattern.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Unprivileged.h"
#include "transfer/TrimTrailingNops.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<uint8_t>;

std::string WriteFile(const ScratchFolder& dir, const std::string& name, const Bytes& bytes) {
    std::string path = dir.file(name);
    WriteBytes(path, bytes);
    return path;
}

// Appends the two bytes 0xC0 0x46, pairs times; this is the pair that trimming removes from the
// end.
Bytes WithNops(Bytes bytes, size_t pairs) {
    for (size_t i = 0; i < pairs; ++i) {
        bytes.push_back(0xC0);
        bytes.push_back(0x46);
    }
    return bytes;
}

// The read call must throw an AppError of kind StandardError that says Cannot open file followed
// by the path. Returning normally is a failure, and any other exception escapes and fails the
// test.
void ExpectCannotOpen(const std::string& path, const std::function<void()>& read) {
    try {
        read();
        ADD_FAILURE() << "no error for " << path;
    } catch (const AppError& e) {
        EXPECT_EQ(e.kind(), AppError::Kind::StandardError);
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + path);
    }
}

// When tooBig is set, bytes must be empty and expectedLength is not used.
struct UploadCase {
    const char* name;
    Bytes file;
    size_t limit;
    bool tooBig;
    size_t expectedLength; // a prefix of the file
};

// Reading in bounded memory must give exactly what trimming the whole file
// gives, including when the bytes past the limit are trailing no-ops.
TEST(ReadTrimmedUpload, MatchesTrimmingTheWholeFile) {
    const size_t limit = 16;
    // Fifteen pattern bytes, then a pair at offsets 15 and 16 that crosses the limit of 16, then
    // three more pairs: 23 bytes that trim to 15.
    Bytes oddPrefix = BytePattern(15);
    oddPrefix.push_back(0xC0); // byte 15 (the last kept) starts a pair that ends past the limit
    oddPrefix.push_back(0x46);
    oddPrefix = WithNops(oddPrefix, 3);

    // Worked example: 12 bytes plus 8 pairs make 28 bytes that trim to 12, within 16. By contrast,
    // 16 bytes plus 3 pairs and a zero byte make 23 bytes with nothing trailing to trim, so the
    // result is tooBig.
    const std::vector<UploadCase> cases = {
        {"small, untouched", BytePattern(10), limit, false, 10},
        {"small, trimmed", WithNops(BytePattern(10), 2), limit, false, 10},
        {"exactly the limit", BytePattern(16), limit, false, 16},
        {"one byte over", BytePattern(17), limit, true, 0},
        {"over only by trailing pairs", WithNops(BytePattern(16), 5), limit, false, 16},
        {"trailing pairs reach into the limit", WithNops(BytePattern(12), 8), limit, false, 12},
        {"over, pair straddles the limit", oddPrefix, limit, false, 15},
        {"over, odd tail of nops that does not pair up", WithNops(BytePattern(17), 4), limit, true,
         0},
        {"over, pairs followed by a data byte",
         [] {
             Bytes b = WithNops(BytePattern(16), 3);
             b.push_back(0);
             return b;
         }(),
         limit, true, 0},
        {"only nops, far over", WithNops({}, 1000), limit, false, 0},
        {"empty", {}, limit, false, 0},
        {"limit zero, empty", {}, 0, false, 0},
        {"limit zero, one pair", WithNops({}, 1), 0, false, 0},
        {"limit zero, one data byte", {5}, 0, true, 0},
    };
    // The same file name is rewritten for each case.
    ScratchFolder dir;
    for (const auto& c : cases) {
        const std::string path = WriteFile(dir, "upload.bin", c.file);
        const TrimmedUpload got = ReadTrimmedUpload(path, c.limit);
        EXPECT_EQ(got.tooBig, c.tooBig) << c.name;
        if (c.tooBig) {
            EXPECT_TRUE(got.bytes.empty()) << c.name;
        } else {
            EXPECT_EQ(got.bytes,
                      Bytes(c.file.begin(), c.file.begin() + static_cast<long>(c.expectedLength)))
                << c.name;
        }
    }
}

// Every short file over the bytes that matter, against every small limit.
TEST(ReadTrimmedUpload, AgreesWithWholeFileTrimmingOnEveryShortFile) {
    // Covers every file of length 0 to 6 over these three bytes, 1093 files in all, each tried
    // against limits 0 to 5.
    const uint8_t alphabet[] = {0xC0, 0x46, 0x00};
    ScratchFolder dir;
    for (size_t length = 0; length <= 6; ++length) {
        size_t combinations = 1;
        for (size_t i = 0; i < length; ++i)
            combinations *= 3;
        for (size_t code = 0; code < combinations; ++code) {
            Bytes file(length);
            // The base-3 digits of the code, lowest first, pick the bytes: length 2 with code 5
            // gives digits 2 and 1, so the file is 0x00 0x46.
            for (size_t i = 0, c = code; i < length; ++i, c /= 3)
                file[i] = alphabet[c % 3];
            const std::string path = WriteFile(dir, "f.bin", file);
            const size_t trimmed = TrimTrailingNops(file, file.size());
            for (size_t limit = 0; limit <= 5; ++limit) {
                const TrimmedUpload got = ReadTrimmedUpload(path, limit);
                // The result is tooBig exactly when the whole-file trim is longer than the limit;
                // otherwise the bytes are that trimmed prefix.
                ASSERT_EQ(got.tooBig, trimmed > limit)
                    << "length " << length << " code " << code << " limit " << limit;
                if (!got.tooBig) {
                    ASSERT_EQ(got.bytes,
                              Bytes(file.begin(), file.begin() + static_cast<long>(trimmed)));
                }
            }
        }
    }
}

TEST(ReadTrimmedUpload, RefusesAHugeSparseFileAtOnce) {
    ScratchFolder dir;
    const std::string path = dir.file("huge.bin");
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    // ftruncate extends the file to 2^40 bytes of holes without writing data, so the reader can
    // refuse it only by its size, before any read.
    ASSERT_EQ(::ftruncate(fd, off_t{1} << 40), 0); // a terabyte of holes
    ::close(fd);

    const TrimmedUpload got = ReadTrimmedUpload(path, 65536);
    EXPECT_TRUE(got.tooBig);
    EXPECT_TRUE(got.bytes.empty());
    // The prefix reader still reads this file, because holes read back as zero bytes.
    EXPECT_EQ(ReadFilePrefix(path, 100), Bytes(100, 0));
}

TEST(ReadTrimmedUpload, RefusesWhatIsNotARegularReadableFile) {
    ScratchFolder dir;
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string missing = dir.file("missing.bin");
    // Opens, but every read fails.
    const std::string unreadable = "/proc/self/mem";

    // A folder, a FIFO, a missing path and a file that opens but cannot be read must all give the
    // same Cannot open file error from both readers.
    for (const std::string& path : {dir.path().string(), fifo, missing, unreadable}) {
        ExpectCannotOpen(path, [&] { ReadTrimmedUpload(path, 65536); });
        ExpectCannotOpen(path, [&] { ReadFilePrefix(path, 65536); });
    }
}

TEST(ReadTrimmedUpload, RefusesAFileWithoutReadPermission) {
    // When the helper returns a result, this run only checks the rerun's outcome and prints its
    // output. The checks below run in the rerun, where the helper returns nothing.
    if (const auto rerun = RerunCurrentTestUnprivileged()) {
        EXPECT_TRUE(RerunPassed(*rerun)) << rerun->out << rerun->err;
        return;
    }
    ScratchFolder dir;
    const std::string path = WriteFile(dir, "secret.bin", BytePattern(4));
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    ExpectCannotOpen(path, [&] { ReadTrimmedUpload(path, 65536); });
}

TEST(ReadFilePrefix, CutsLongFilesAndKeepsShortOnes) {
    ScratchFolder dir;
    const Bytes bytes = WithNops(BytePattern(30), 2);
    const std::string path = WriteFile(dir, "f.bin", bytes);
    // The prefix reader does not trim: 30 bytes plus 2 pairs make 34, cut to 10 under a limit of
    // 10 and kept whole under a limit of 1000.
    EXPECT_EQ(ReadFilePrefix(path, 10), Bytes(bytes.begin(), bytes.begin() + 10));
    EXPECT_EQ(ReadFilePrefix(path, 1000), bytes);
}

} // namespace
