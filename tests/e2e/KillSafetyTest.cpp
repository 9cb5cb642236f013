// A manager killed in the middle of its work leaves every slot and every local
// file it was replacing either as it was or as it would have become: never a
// mix of the two. The points of interruption follow the run's own progress:
// before each phone call reaches the phone and after each has answered (the
// tracing phone link raises the signal there), and once when a temporary file
// shows up. No clock decides where a run is stopped.
#include "E2eRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

namespace fs = std::filesystem;

namespace {

constexpr size_t kTransferSize = 60000;

// A file not in `known` appeared in the folder: a temporary file of a
// replacement under way.
bool NewFileIn(const fs::path& folder, const std::map<std::string, Bytes>& known) {
    std::error_code ec;
    return std::ranges::any_of(fs::directory_iterator(folder, ec), [&](const auto& entry) {
        const std::string name = entry.path().filename().string();
        return name != ".lock" && !known.contains(name);
    });
}

// The phone calls a run made, one line each, as the tracing link logged them.
std::vector<std::string> CallsIn(const fs::path& trace) {
    const Bytes log = ReadBytes(trace).value_or(Bytes{});
    std::vector<std::string> calls;
    std::string line;
    for (const uint8_t c : log) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        calls.push_back(line.substr(0, line.find(' ')));
        line.clear();
    }
    return calls;
}

// A point of a run: just before its phone call number `call` (counting from
// 1) goes to the phone, or just after that call has answered.
struct StopPoint {
    size_t call = 0;
    bool before = true;
    std::string name;

    bool operator<(const StopPoint& other) const {
        return call != other.call ? call < other.call : before && !other.before;
    }
};

// Every point between the calls of a run that made `calls`.
std::vector<StopPoint> PointsBetween(const std::vector<std::string>& calls) {
    std::vector<StopPoint> points;
    for (size_t i = 0; i < calls.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        points.push_back({i + 1, true, "before call " + number + " (" + calls[i] + ")"});
        points.push_back({i + 1, false, "after call " + number + " (" + calls[i] + ")"});
    }
    return points;
}

// Runs `args` in a sandbox that `prepare` set up, with the tracing link
// raising `signal` at `point`.
CliRun RunStoppedAt(const CliSandbox& box, const std::vector<std::string>& args,
                    const StopPoint& point, int signal) {
    CliRunOptions options;
    options.env = TracingLink(box.root() / "trace");
    options.env[point.before ? "GBP_TRACE_SIGNAL_BEFORE" : "GBP_TRACE_SIGNAL_AFTER"] =
        std::to_string(point.call);
    options.env["GBP_TRACE_SIGNAL"] = std::to_string(signal);
    return box.run(args, options);
}

// Runs `args` once to the end, traced, to learn its phone calls; then again
// killed at every point between them and once as soon as a temporary file
// shows up in `watched`; after each, `check` judges what was left.
void KillAtPointsOfTheRun(const std::function<void(CliSandbox&)>& prepare,
                          const std::vector<std::string>& args,
                          const std::function<fs::path(const CliSandbox&)>& watched,
                          const std::function<void(const CliSandbox&, const std::string&)>& check) {
    std::vector<std::string> calls;
    {
        CliSandbox box;
        prepare(box);
        CliRunOptions options;
        options.env = TracingLink(box.root() / "trace");
        const CliRun run = box.run(args, options);
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(SanitizerReport(run.err), "");
        check(box, "the run left to end");
        calls = CallsIn(box.root() / "trace");
        ASSERT_GE(calls.size(), 3u) << "a traced run logs its session and its transfer";
    }
    // Every run answers, so the next session finds the phone free: a dead
    // manager holds no session.
    auto afterwards = [&](const CliSandbox& box, const std::string& when) {
        check(box, when);
        const CliRun next = box.run({"refresh", "18-9"});
        EXPECT_EQ(next.status, 0) << when << ": " << next.err;
    };
    for (const StopPoint& point : PointsBetween(calls)) {
        CliSandbox box;
        prepare(box);
        const CliRun run = RunStoppedAt(box, args, point, SIGKILL);
        EXPECT_FALSE(run.hung) << point.name;
        EXPECT_EQ(run.signal, SIGKILL) << "killed " << point.name << ": the run was not stopped";
        afterwards(box, "killed " + point.name);
    }
    // Inside a replacement, between writing its temporary file and renaming it.
    CliSandbox box;
    prepare(box);
    const fs::path folder = watched(box);
    CliRunOptions options;
    options.killWhen = [folder, known = Snapshot(folder)] { return NewFileIn(folder, known); };
    const CliRun run = box.run(args, options);
    EXPECT_FALSE(run.hung);
    afterwards(box, "killed when a temporary file appeared");
}

TEST(KillSafety, ASlotIsOldOrNewWhenTheUploadIsKilled) {
    const Bytes oldContent = ProgramImage(0x20010000, "Old", 30000, 3);
    const Bytes newContent = ProgramImage(0x20010000, "New", kTransferSize, 4);
    KillAtPointsOfTheRun(
        [&](CliSandbox& box) {
            box.setSlot("18-9", oldContent);
            WriteBytes(box.work() / "new.bin", newContent);
        },
        {"upload", "18-9", "new.bin"}, [](const CliSandbox& box) { return box.nvm(); },
        [&](const CliSandbox& box, const std::string& when) {
            const auto slot = box.slot("18-9");
            ASSERT_TRUE(slot) << when << ": the slot is gone";
            EXPECT_TRUE(*slot == oldContent || *slot == newContent)
                << when << ": the slot holds " << slot->size() << " bytes of neither content";
        });
}

TEST(KillSafety, ADownloadedFileIsOldOrNewWhenKilled) {
    const Bytes oldFile(70000, 'o');
    const Bytes slotContent = ProgramImage(0x20010000, "Slot", kTransferSize, 5);
    KillAtPointsOfTheRun(
        [&](CliSandbox& box) {
            box.setSlot("18-9", slotContent);
            WriteBytes(box.work() / "out.bin", oldFile);
        },
        {"download", "18-9", "out.bin"}, [](const CliSandbox& box) { return box.work(); },
        [&](const CliSandbox& box, const std::string& when) {
            const auto file = ReadBytes(box.work() / "out.bin");
            ASSERT_TRUE(file) << when << ": out.bin is gone";
            EXPECT_TRUE(*file == oldFile || *file == slotContent)
                << when << ": out.bin holds " << file->size() << " bytes of neither content";
            EXPECT_EQ(box.slot("18-9"), slotContent) << when;
        });
}

// Ctrl-C during a conversion: before the erase's session it ends the run at
// once, with the slot untouched; from there on it waits for the write-back
// and its check, and the run then exits with 130 and the slot converted.
// The slot is old or new, never lost.
TEST(KillSafety, AnInterruptedConversionLeavesTheSlotOldOrNew) {
    const std::vector<std::string> args{"convert", "18-9", "--firmware", "0"};
    std::vector<std::string> calls;
    Bytes converted;
    Bytes original;
    {
        CliSandbox box;
        box.makeDemoPhone();
        original = *box.slot("18-9");
        CliRunOptions options;
        options.env = TracingLink(box.root() / "trace");
        const CliRun run = box.run(args, options);
        ASSERT_EQ(run.status, 0) << run.err;
        converted = *box.slot("18-9");
        ASSERT_NE(converted, original);
        EXPECT_TRUE(fs::is_empty(box.root() / "data" / "adeduze" / "recovery"));
        calls = CallsIn(box.root() / "trace");
    }
    // The hold begins before the session that erases the slot opens.
    const auto erase = std::find(calls.begin(), calls.end(), "ClearNVMFile");
    ASSERT_NE(erase, calls.end()) << "a conversion erases the slot before writing it back";
    size_t opening = static_cast<size_t>(erase - calls.begin());
    while (opening > 0 && calls[opening] != "InitGBPMode")
        --opening;
    ASSERT_EQ(calls[opening], "InitGBPMode");
    const StopPoint held{opening + 1, true, ""};

    for (const StopPoint& point : PointsBetween(calls)) {
        const std::string when = "Ctrl-C " + point.name;
        CliSandbox box;
        box.makeDemoPhone();
        const CliRun run = RunStoppedAt(box, args, point, SIGINT);
        const auto slot = box.slot("18-9");
        ASSERT_TRUE(slot) << when << ": the slot was left erased";
        if (point < held) {
            EXPECT_EQ(run.signal, SIGINT) << when << run.err;
            EXPECT_EQ(*slot, original) << when;
        } else {
            EXPECT_EQ(run.status, 130) << when << run.err;
            EXPECT_EQ(*slot, converted) << when;
        }
    }
}

// Names in the folder that start with `prefix`.
std::vector<std::string> NamesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix))
            names.push_back(name);
    }
    return names;
}

// A backup replaced with --force and stopped while its new folder is written
// or put in place: the folder holds the old backup or the new one, whole.
// An interruption the program can catch waits for the hidden folder to be
// put in place or removed; what a kill leaves the next backup clears.
TEST(KillSafety, AReplacedBackupIsOldOrNewWhenStopped) {
    for (const int signal : {SIGKILL, SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        CliSandbox box;
        const Bytes oldSlot = ProgramImage(0x20010000, "Old", kTransferSize, 6);
        const Bytes newSlot = ProgramImage(0x20010000, "New", kTransferSize, 7);
        box.setSlot("18-9", oldSlot);
        const std::string dir = (box.root() / "saved").string();
        ASSERT_EQ(box.run({"backup", dir}).status, 0);
        box.setSlot("18-9", newSlot);
        CliRunOptions options;
        options.killWhen = [&] { return !NamesStartingWith(box.root(), ".saved.").empty(); };
        options.killSignal = signal;
        const CliRun run = box.run({"backup", dir, "--force"}, options);
        EXPECT_FALSE(run.hung);
        EXPECT_EQ(box.run({"restore", dir, "--dry-run"}).status, 0) << "not a whole backup";
        const auto saved = ReadBytes(fs::path(dir) / "18-9.bin");
        ASSERT_TRUE(saved);
        EXPECT_TRUE(*saved == oldSlot || *saved == newSlot);
        if (signal != SIGKILL) {
            EXPECT_EQ(NamesStartingWith(box.root(), ".saved."), std::vector<std::string>{});
        }
        ASSERT_EQ(box.run({"backup", dir, "--force"}).status, 0);
        EXPECT_EQ(NamesStartingWith(box.root(), ".saved."), std::vector<std::string>{});
    }
}

// Ctrl-C, termination or a closed terminal while a downloaded file is saved:
// its temporary file is renamed into place or removed before the program ends.
TEST(KillSafety, AnInterruptedSaveLeavesNoTemporaryFile) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        CliSandbox box;
        const Bytes oldFile(70000, 'o');
        const Bytes slotContent = ProgramImage(0x20010000, "Slot", kTransferSize, 5);
        box.setSlot("18-9", slotContent);
        WriteBytes(box.work() / "out.bin", oldFile);
        CliRunOptions options;
        options.killWhen = [&] { return !NamesStartingWith(box.work(), "out.bin.tmp-").empty(); };
        options.killSignal = signal;
        const CliRun run = box.run({"download", "18-9", "out.bin"}, options);
        EXPECT_FALSE(run.hung);
        EXPECT_EQ(NamesStartingWith(box.work(), "out.bin.tmp-"), std::vector<std::string>{});
        const auto file = ReadBytes(box.work() / "out.bin");
        ASSERT_TRUE(file);
        EXPECT_TRUE(*file == oldFile || *file == slotContent);
    }
}

} // namespace
