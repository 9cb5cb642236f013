// Starting the host: the failures a person can meet before the first call,
// and a host that ends mid-call. A stand-in `wine` on the PATH plays the host
// with fixed bytes; the real host is run under Wine by the Windows stage.
#include "phonelink/BridgedLibrary.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

namespace {

// The PATH of this process for the life of the object.
class PathSetting {
  public:
    explicit PathSetting(const std::string& path) : saved_(std::getenv("PATH")) {
        ::setenv("PATH", path.c_str(), 1);
    }
    ~PathSetting() { ::setenv("PATH", saved_.c_str(), 1); }
    PathSetting(const PathSetting&) = delete;
    PathSetting& operator=(const PathSetting&) = delete;

  private:
    std::string saved_;
};

class BridgedLibraryTest : public ::testing::Test {
  protected:
    // A stand-in for wine in a folder of its own: a shell script.
    std::string standIn(const std::string& script) {
        const std::string wine = folder.file("bin/wine");
        WriteText(wine, "#!/bin/sh\n" + script + "\n");
        ::chmod(wine.c_str(), 0755);
        return (folder.path() / "bin").string() + ":/usr/bin:/bin";
    }
    ScratchFolder folder;
    std::string host = folder.file("adeduze-gbp-host.exe");
    std::string failure;
    int startings = 0;
    std::function<void()> starting = [this] { ++startings; };

    void SetUp() override { WriteText(host, "host"); }
};

// The greeting of a library holding all six functions: result 0, 38 bytes.
constexpr const char* kGreetAll =
    R"(printf '\000\000\000\000\046\000\000\000InitGBPMode\nEndGBPMode\nReadNVMFile\n\n\n\n')";

TEST_F(BridgedLibraryTest, WithoutWineThePersonIsToldWhichPackagesToInstall) {
    PathSetting path(folder.file("empty"));
    EXPECT_FALSE(BridgedLibrary::start(host, "gbp.dll", starting, failure));
    EXPECT_EQ(failure, kWineMissingText);
    EXPECT_EQ(failure,
              "Wine is not installed: install the packages wine and wine32 to use a Windows "
              "gbp.dll");
    EXPECT_EQ(startings, 0);
}

TEST_F(BridgedLibraryTest, AMissingHostIsNamed) {
    PathSetting path(standIn("exit 0"));
    EXPECT_FALSE(BridgedLibrary::start(folder.file("nowhere.exe"), "gbp.dll", starting, failure));
    EXPECT_EQ(failure, "The Windows library host is missing: " + folder.file("nowhere.exe"));
}

TEST_F(BridgedLibraryTest, TheLoadersReasonReachesThePerson) {
    // The host's arguments are its own path and the library's path on drive Z:.
    PathSetting path(standIn(R"(text="$1|$2"; n=$(printf '%s' "$text" | wc -c)
printf '\377\377\377\377'; printf "$(printf '\\%03o' "$n")\000\000\000"; printf '%s' "$text")"));
    EXPECT_FALSE(BridgedLibrary::start(host, "/tmp/x/gbp.dll", starting, failure));
    EXPECT_EQ(failure, "/tmp/x/gbp.dll: " + host + "|Z:\\tmp\\x\\gbp.dll");
    EXPECT_EQ(startings, 1);
}

TEST_F(BridgedLibraryTest, AHostThatEndsBeforeGreetingFailsTheStart) {
    PathSetting path(standIn("exit 1"));
    EXPECT_FALSE(BridgedLibrary::start(host, "gbp.dll", starting, failure));
    EXPECT_EQ(failure, "The Windows library host ended before answering (is wine32 installed?)");
}

TEST_F(BridgedLibraryTest, AHostThatEndsMidCallFailsThatCallAndEveryLaterOne) {
    // Greets, takes one request header and ends without answering.
    PathSetting path(standIn(std::string(kGreetAll) + "; head -c 8 >/dev/null"));
    const auto library = BridgedLibrary::start(host, "gbp.dll", starting, failure);
    ASSERT_TRUE(library) << failure;
    const PhoneLink& link = library->link();
    EXPECT_TRUE(link.usable());
    EXPECT_FALSE(link.WriteNVMFile);
    EXPECT_EQ(link.InitGBPMode(1), kBridgeLost);
    std::array<uint8_t, 4> buffer{};
    EXPECT_EQ(link.ReadNVMFile(18, 9, buffer.data(), 4), kBridgeLost);
    EXPECT_EQ(link.EndGBPMode(), kBridgeLost);
}

TEST(WinePath, LinuxPathsAreGivenOnDriveZ) {
    EXPECT_EQ(WinePathOf("/home/ann/gbp.dll"), "Z:\\home\\ann\\gbp.dll");
    EXPECT_EQ(WinePathOf("/a/./b/../gbp.dll"), "Z:\\a\\gbp.dll");
}

} // namespace
