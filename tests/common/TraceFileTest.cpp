// The file a trace goes to: each piece reaches the file at once, a file with
// a size limit is renewed past it (one older file kept), and a file that
// cannot be created is told with its reason.
#include "phonelink/TraceFile.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

TEST(TraceFile, EachPieceIsInTheFileAsSoonAsItIsWritten) {
    ScratchFolder folder;
    const std::string path = folder.file("trace.log");
    WriteText(path, "an earlier run\n");
    std::string error;
    auto file = TraceFile::open(path, std::nullopt, error);
    ASSERT_TRUE(file) << error;
    ASSERT_TRUE(file->write("1.000 ReadNVMFile(18, 9, cap 128)"));
    EXPECT_EQ(ReadText(path), "1.000 ReadNVMFile(18, 9, cap 128)"); // emptied first
    ASSERT_TRUE(file->write(" = 128\n"));
    EXPECT_EQ(ReadText(path), "1.000 ReadNVMFile(18, 9, cap 128) = 128\n");
}

TEST(TraceFile, PastItsLimitTheFileIsRenewedAndOneOlderFileKept) {
    ScratchFolder folder;
    const std::string path = folder.file("adeduze-trace.log");
    WriteText(path, "kept from before\n");
    std::string error;
    auto file = TraceFile::open(path, 50, error);
    ASSERT_TRUE(file) << error;
    const std::string line = "0123456789\n";
    for (int i = 0; i < 3; ++i)
        file->write(line);
    // 17 + 3 * 11 bytes: not past the limit yet.
    EXPECT_EQ(ReadText(path), "kept from before\n" + line + line + line);
    EXPECT_FALSE(fs::exists(OlderTraceFilePath(path)));

    // A line is never split: the piece that ends it goes into the full file.
    file->write("0123");
    file->write("456789\n");
    EXPECT_EQ(ReadText(OlderTraceFilePath(path)), "kept from before\n" + line + line + line + line);
    EXPECT_EQ(ReadText(path), "");
    for (int i = 0; i < 5; ++i)
        file->write(line);
    file->write(line);
    EXPECT_EQ(ReadText(OlderTraceFilePath(path)), line + line + line + line + line);
    EXPECT_EQ(ReadText(path), line);
}

TEST(TraceFile, AFileThatCannotBeCreatedIsToldWithItsReason) {
    ScratchFolder folder;
    std::string error;
    EXPECT_FALSE(TraceFile::open(folder.file("missing/trace.log"), std::nullopt, error));
    EXPECT_EQ(error, folder.file("missing/trace.log") + ": No such file or directory");
    EXPECT_FALSE(TraceFile::open(folder.path().string(), std::nullopt, error));
    EXPECT_EQ(error, folder.path().string() + ": is a folder");
}

} // namespace
