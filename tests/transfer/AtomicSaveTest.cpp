#include "platform/AtomicSave.h"
#include "common/AppError.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const Bytes kSaved = {'n', 'e', 'w'};

void ExpectRefused(const std::string& path, const std::string& reason) {
    try {
        WriteFileWhole(path, kSaved);
        ADD_FAILURE() << "saved over " << path;
    } catch (const AppError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot create file " + path + ": " + reason);
    }
}

void MakeSocket(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(fd);
}

// A device node of its own in the test's folder, so a save that wrongly went
// ahead replaces only that node and never one of the system's devices. Without
// the permission to make one, a FIFO stands in.
void MakeDevice(const std::string& path) {
    if (mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) {
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    }
}

// A save never replaces what is not a regular file, nor blocks on a FIFO; a
// link to such a thing is refused the same way.
TEST(AtomicSave, OnlyRegularFilesAreReplaced) {
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
    } kinds[] = {
        {"folder", [](const std::string& p) { fs::create_directory(p); }},
        {"fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"socket", MakeSocket},
        {"device", MakeDevice},
        {"link to a device",
         [](const std::string& p) {
             MakeDevice(p + ".dev");
             fs::create_symlink(p + ".dev", p);
         }},
    };
    const ScratchFolder dir;
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.what);
        const std::string path = dir.file("s");
        kind.make(path);
        const fs::file_type before = fs::symlink_status(path).type();
        ExpectRefused(path,
                      kind.what == std::string("folder") ? "Is a directory" : "Not a regular file");
        EXPECT_EQ(fs::symlink_status(path).type(), before);
        fs::remove(path);
        fs::remove(path + ".dev");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 0);
}

TEST(AtomicSave, ALinkIsWrittenThroughAndTheTargetKeepsItsPermissions) {
    const ScratchFolder dir;
    fs::create_directory(dir.path() / "real");
    const fs::path target = dir.path() / "real" / "out.bin";
    WriteBytes(target, Bytes{'o', 'l', 'd'});
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(target, dir.path() / "link.bin");

    WriteFileWhole(dir.file("link.bin"), kSaved);

    EXPECT_TRUE(fs::is_symlink(dir.path() / "link.bin"));
    EXPECT_EQ(ReadBytes(target), kSaved);
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "real"), fs::directory_iterator()),
              1);
}

// A save killed before its rename leaves NAME.tmp-PID-N beside its target;
// the next save into that folder removes such files of processes that are
// gone, and nothing else.
TEST(AtomicSave, TemporariesOfGoneProcessesAreRemovedByTheNextSave) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const std::string gone = std::to_string(child);
    const std::string alive = std::to_string(::getpid());

    ScratchFolder dir;
    const Bytes some{1, 2, 3};
    const std::vector<std::string> removed = {"d.bin.tmp-" + gone + "-1",
                                              "other.txt.tmp-" + gone + "-7"};
    const std::vector<std::string> kept = {"d.bin.tmp-" + alive + "-99", "d.bin.tmp-x-1",
                                           "notes.tmp", "d.bin.tmp-" + gone + "-"};
    for (const auto& name : removed)
        WriteBytes(dir.file(name), some);
    for (const auto& name : kept)
        WriteBytes(dir.file(name), some);
    WriteFileWhole(dir.file("d.bin"), some);
    for (const auto& name : removed)
        EXPECT_FALSE(std::filesystem::exists(dir.file(name))) << name;
    for (const auto& name : kept)
        EXPECT_TRUE(std::filesystem::exists(dir.file(name))) << name;
    EXPECT_EQ(ReadBytes(dir.file("d.bin")), some);
}

} // namespace
