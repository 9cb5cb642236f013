// How adeduze-cli ends: usage errors, a missing phone link library, the
// settings it reads, and the failures the virtual phone can be told to make.
#include "common/Version.h"
#include "settings/InstallLayout.h"
#include "tests/support/CliSandbox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TEST(CliUsage, BadArgumentsExitWith2AndPrintNoData) {
    CliSandbox box;
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"refresh"},
        {"refresh", "19-9"},
        {"refresh", "18-256"},
        {"refresh", "18"},
        {"refresh", "18-x"},
        {"refresh", "+18-9"},
        {"refresh", "18-9", "extra"},
        {"upload", "18-9"},
        {"upload", "18-9", "f", "--convert", "--no-convert"},
        {"upload", "18-9", "f", "--firmware", "7"},
        {"convert", "18-9", "--firmware", "J7"},
        {"-p", "5", "list"},
        {"--port", "0", "list"},
        {"-s", "/nonexistent/adeduze.INI", "list"},
        {"--wait", "-1", "list"},
        {"prefs-set", "--menu", "some"},
        {"prefs-set", "--autorun", "on"},
        {"prefs-set", "--library", "2"},
        {"list", "--lzo"},
    };
    for (const auto& args : cases) {
        const auto r = box.run(args);
        std::string line;
        for (const auto& a : args)
            line += a + " ";
        EXPECT_EQ(r.status, 2) << line << r.err;
        EXPECT_EQ(r.out, "") << line;
        EXPECT_FALSE(r.err.empty()) << line;
    }
}

// A settings file that is not one ends the run before it starts, naming why;
// a FIFO is refused without being opened, so nothing blocks.
TEST(CliUsage, ASettingsFileThatCannotBeOneIsAUsageError) {
    CliSandbox box;
    const fs::path fifo = box.root() / "fifo.INI";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    WriteText(box.root() / "huge.INI", "[Manager]\n" + std::string(64 * 1024, ';'));
    const std::pair<fs::path, std::string> cases[] = {
        {box.root() / "missing.INI", "no such file"},
        {box.root(), "not a regular file"},
        {fifo, "not a regular file"},
        {box.root() / "huge.INI", "larger than 64 KiB"},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path.string());
        CliRunOptions options;
        options.withSettings = false;
        const auto r = box.run({"-s", path.string(), "list"}, options);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(path.string() + ": " + reason), std::string::npos) << r.err;
    }
}

// Data that did not all reach stdout is a failure, never a success.
TEST(CliFailures, AnOutputThatCannotBeWrittenIsAnError) {
    CliSandbox box;
    box.setSlot("18-9", Bytes(3, 1));
    ProgramOptions run;
    run.argv = {"/bin/sh",
                "-c",
                "exec \"$@\" >/dev/full",
                "sh",
                CliProgram().string(),
                "-s",
                box.settings().string(),
                "list"};
    run.env = {{"GBP_PHONE_DIR", box.phoneRoot().string()},
               {"XDG_DATA_HOME", (box.root() / "data").string()}};
    run.workDir = box.work();
    run.outputDir = box.root();
    const auto r = RunProgram(run);
    EXPECT_EQ(r.status, 1);
    const std::string line = "ERROR: cannot write the output: No space left on device\n";
    EXPECT_EQ(r.err.substr(r.err.size() - std::min(r.err.size(), line.size())), line) << r.err;
}

// The line after "Can't Init GPB Mode" gives the library's answer, and what
// the virtual phone's documented answers mean.
TEST(CliSession, ANoSessionErrorTellsTheLibrarysAnswer) {
    const std::pair<std::string, std::string> cases[] = {
        {"[faults]\nInitGBPMode = -2\n", "answered -2: no phone on that port.\n"},
        {"capacity = abc\n", "answered -4: phone.ini unreadable.\n"},
        {"[faults]\nInitGBPMode = -12\n", "answered -12.\n"},
    };
    for (const auto& [ini, hint] : cases) {
        SCOPED_TRACE(ini);
        CliSandbox box;
        box.setPhoneIni(ini);
        const auto r = box.run({"list"});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("ERROR: Can't Init GPB Mode\nThe phone link library " + hint),
                  std::string::npos)
            << r.err;
    }
}

// --wait asks a phone held by another session again until it is free.
TEST(CliSession, WaitRetriesABusyPhone) {
    CliSandbox box;
    box.setSlot("18-9", Bytes(3, 1));
    const int lock =
        open((box.phoneRoot() / "COM1" / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);

    auto r = box.run({"list"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "ERROR: Can't Init GPB Mode\nThe phone link library answered -3: the phone "
                     "is busy with another session (--wait SECONDS asks again).\n");

    // The lock is let go once the run has been refused (the tracing link logs
    // the refusal), so it is the retry that opens the session.
    const fs::path trace = box.root() / "trace";
    auto refused = [&trace] {
        return ReadText(trace).value_or("").find("InitGBPMode -3") != std::string::npos;
    };
    std::atomic<bool> ended{false};
    std::thread release([&] {
        while (!ended && !refused())
            std::this_thread::sleep_for(std::chrono::milliseconds(5)); // a poll, not a measure
        close(lock);
    });
    CliRunOptions options;
    options.env = TracingLink(trace);
    r = box.run({"--wait", "60", "list"}, options);
    ended = true;
    release.join();
    EXPECT_TRUE(refused()) << "the phone was never found busy";
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("{18-9}"), std::string::npos) << r.out;
}

TEST(CliUsage, HelpIsTheManual) {
    CliSandbox box;
    const auto r = box.run({"--help"});
    EXPECT_EQ(r.status, 0);
    const std::string manual = "\n" + r.out;
    for (const char* section : {"NAME", "SYNOPSIS", "COMMANDS", "EXIT STATUS"})
        EXPECT_NE(manual.find(std::string("\n") + section + "\n"), std::string::npos) << section;
    EXPECT_EQ(box.run({"--version"}).out, std::string("adeduze-cli ") + kVersion + "\n");
    EXPECT_EQ(box.run({"upload", "--help"}).status, 0);
}

TEST(CliLibrary, AnUnloadableLibraryEndsWith3) {
    CliSandbox box;
    WriteBytes(box.root() / "fake" / "libgbp.so", {}); // found first, but no library
    CliRunOptions options;
    options.env = {{"LD_LIBRARY_PATH", (box.root() / "fake").string()}};
    const auto r = box.run({"list"}, options);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, "ERROR: Unable to open GPB.DLL\n");
    EXPECT_EQ(r.out, "");
}

// Installed together, adeduze-cli reads the window's adeduze.INI beside it:
// its ranges and its port (COM2 here, where the only phone is).
TEST(CliSettings, TheSettingsBesideTheProgramAreReadAndKept) {
    CliSandbox box;
    const fs::path bin = box.root() / "bin";
    fs::create_directories(bin);
    fs::copy_file(CliProgram(), bin / "adeduze-cli");
    fs::copy_file(CliProgram().parent_path() / "libgbp.so", bin / "libgbp.so");
    const std::string ini = "[Manager]\nCOM-Port=1\nFirstBig=20\nBigSlots=1\nSmallSlots=0\n";
    WriteText(bin / "adeduze.INI", ini);
    fs::rename(box.phoneRoot() / "COM1", box.phoneRoot() / "COM2");
    WriteBytes(box.phoneRoot() / "COM2" / "nvm" / "18-20", Bytes(9, 0x55));

    CliRunOptions installed;
    installed.program = bin / "adeduze-cli";
    installed.withSettings = false;
    auto r = box.run({"list"}, installed);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1. {18-20}  < Data >  9\n");

    r = box.run({"-p", "1", "list"}, installed);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "ERROR: Can't Init GPB Mode\n"
                     "The phone link library answered -2: no phone on that port.\n");
    EXPECT_EQ(r.out, "");

    EXPECT_EQ(ReadBytes(bin / "adeduze.INI"), Bytes(ini.begin(), ini.end()));
}

// Installed, adeduze-cli reads the settings in the configuration folder, as
// the window does, and never those beside it.
TEST(CliSettings, AnInstalledProgramReadsTheConfigurationFolder) {
    CliSandbox box;
    const fs::path bin = box.root() / "usr" / "bin";
    const fs::path libraries = bin / kPrivateLibraryFolderFromPrograms;
    fs::create_directories(libraries);
    fs::copy_file(CliProgram(), bin / "adeduze-cli");
    fs::copy_file(CliProgram().parent_path() / "libgbp.so", libraries / "libgbp.so");
    WriteText(bin / "adeduze.INI", "[Manager]\nBigSlots=2\nSmallSlots=0\n");
    WriteText(box.root() / "config" / "adeduze" / "adeduze.INI",
              "[Manager]\nFirstBig=20\nBigSlots=1\nSmallSlots=0\n");
    WriteBytes(box.nvm() / "18-20", Bytes(9, 0x55));

    CliRunOptions installed;
    installed.program = bin / "adeduze-cli";
    installed.withSettings = false;
    installed.env = {{"LD_LIBRARY_PATH", libraries.string()},
                     {"XDG_CONFIG_HOME", (box.root() / "config").string()}};
    const auto r = box.run({"list"}, installed);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1. {18-20}  < Data >  9\n");
}

TEST(CliFailures, PhoneFaultsAndFileErrorsExitWith1) {
    struct Case {
        std::string phoneIni;
        std::vector<std::string> args;
        std::string errLine; // a line stderr must hold
        std::string out;
    };
    const std::vector<Case> cases = {
        {"[faults]\nInitGBPMode = -2\n", {"list"}, "ERROR: Can't Init GPB Mode", ""},
        {"[faults]\nReadNVMFile 18-10 = -8\n",
         {"list"},
         "ERROR: Error reading section 18-10",
         // The big run stops at the failed slot; the small run still goes on.
         "1. {18-9}  < Data >  3\n2. {18-10}  (not scanned)\n3. {18-11}  (not scanned)\n"
         "1. {2-10}  < Empty >  0\n"},
        {"[faults]\nGetNVMFileSize 18-9 = -8\n",
         {"refresh", "18-9"},
         "ERROR: Error getting section 18-9 size",
         ""},
        {"[faults]\nWriteNVMFile 18-9 = -7\n",
         {"upload", "18-9", "f.bin"},
         "ERROR: Section uploaded with error or out of memory!",
         ""},
        {"[faults]\nInitGBPMode#2 = -2\n",
         {"upload", "18-9", "f.bin"},
         "ERROR: Can't Init GPB Mode",
         ""},
        {"[faults]\nReadNVMFile 18-9 = -8\n",
         {"download", "18-9", "out.bin"},
         "ERROR: Error reading section 18-9",
         ""},
        {"[faults]\nReadNVMFile 2-18 = -8\n", {"prefs"}, "ERROR: Error reading section 2-18", ""},
        {"", {"upload", "18-9", "missing.bin"}, "ERROR: Cannot open file missing.bin", ""},
        {"", {"upload", "2-10", "big.bin"}, "ERROR: Can't uplod - file too big!", ""},
        {"",
         {"download", "18-9", "no/such/dir/out.bin"},
         "ERROR: Cannot create file no/such/dir/out.bin",
         ""},
    };
    for (const auto& c : cases) {
        CliSandbox box;
        WriteText(box.settings(),
                  "[Manager]\nFirstBig=9\nBigSlots=3\nFirstSmall=10\nSmallSlots=1\n");
        box.setSlot("18-9", Bytes{1, 2, 3});
        box.setSlot("18-10", Bytes{4, 5, 6});
        box.setSlot("2-18", Bytes{'Z', 'U', 'V', '2', 3, 0, 0, 0, 0, 0, 0, 0});
        WriteBytes(box.work() / "f.bin", Bytes(32, 0x77));
        WriteBytes(box.work() / "big.bin", Bytes(2049, 0x77));
        box.setPhoneIni(c.phoneIni);
        const auto r = box.run(c.args);
        EXPECT_EQ(r.status, 1) << c.args[0] << ' ' << r.err;
        EXPECT_NE(r.err.find(c.errLine + "\n"), std::string::npos) << c.args[0] << ": " << r.err;
        EXPECT_EQ(r.out, c.out) << c.args[0];
    }
}

// A write that stores other bytes of the same length passes a size check: the
// bytes read back catch it, unless --no-verify or Verify=0 asks for the size alone.
TEST(CliFailures, AWriteStoringOtherBytesIsAnErrorUnlessVerificationIsOff) {
    struct Case {
        std::vector<std::string> args;
        std::string settings;
        int status;
    };
    const Case cases[] = {
        {{"upload", "18-9", "f.bin"}, "", 1},
        {{"nvm-upload", "f.bin"}, "", 1},
        {{"--no-verify", "upload", "18-9", "f.bin"}, "", 0},
        {{"upload", "18-9", "f.bin"}, "[Manager]\nVerify=0\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.settings);
        CliSandbox box;
        WriteText(box.settings(), c.settings);
        WriteBytes(box.work() / "f.bin", Bytes(300, 0x77));
        box.setPhoneIni("[faults]\nWriteNVMFile 18-9 = other-bytes\nWriteNVMFile 17-19 = "
                        "other-bytes\n");
        const auto r = box.run(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.err.find("ERROR: Section uploaded with error or out of memory!\n") !=
                      std::string::npos,
                  c.status == 1)
            << r.err;
    }
}

// A failure ends nothing it should not have touched: the record is not
// rewritten when it could not be read first.
TEST(CliFailures, PrefsSetWritesNothingWhenTheReadFails) {
    CliSandbox box;
    const Bytes record{'Z', 'U', 'V', '2', 7, 0, 12, 2, 9, 18, 0, 0};
    box.setSlot("2-18", record);
    box.setPhoneIni("[faults]\nReadNVMFile 2-18 = -8\n");
    EXPECT_EQ(box.run({"prefs-set", "--menu", "all"}).status, 1);
    EXPECT_EQ(box.slot("2-18"), record);
}

} // namespace
