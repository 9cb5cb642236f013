#include "backup/BackupCommands.h"
#include "backup/BackupFolder.h"
#include "backup/BackupManifest.h"
#include "backup/BackupSlots.h"
#include "bench/BenchWorkspace.h"
#include "bench/Benchmarks.h"
#include "bench/PairedTiming.h"
#include "bench/QuietUi.h"
#include "gbp/LinkPacing.h"
#include "gbp/demo/DemoPhoneWriter.h"
#include "phonelink/PhoneLinkLoader.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kBaud = 115200;

// The phone link with every call's time on the serial line added up, as the
// virtual phone paces it.
struct MeteredLink {
    PhoneLink link;
    std::chrono::microseconds linkTime{0};

    explicit MeteredLink(const PhoneLink& inner) : link(inner) {
        link.InitGBPMode = [this, f = inner.InitGBPMode](int32_t port) {
            add(0);
            return f(port);
        };
        link.EndGBPMode = [this, f = inner.EndGBPMode] {
            add(0);
            return f();
        };
        link.GetNVMFileSize = [this, f = inner.GetNVMFileSize](uint8_t s, uint8_t n) {
            add(4);
            return f(s, n);
        };
        link.ReadNVMFile = [this, f = inner.ReadNVMFile](uint8_t s, uint8_t n, uint8_t* buffer,
                                                         int32_t capacity) {
            const int32_t count = f(s, n, buffer, capacity);
            add(count > 0 ? count : 0);
            return count;
        };
    }

    void add(int64_t payload) { linkTime += gbp::LinkTime(kBaud, payload); }
};

using Bytes = std::vector<uint8_t>;

Bytes ReadBytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The demo phone on a 115200-baud link, in a folder of its own.
fs::path MakeSlowDemoPhone(const BenchWorkspace& workspace) {
    fs::path root = fs::path(workspace.dir()) / "demo-phone";
    std::ostringstream quiet;
    if (WriteDemoPhone(root, ExistingPhone::Replace, quiet, quiet) != 0)
        return {};
    std::ofstream(root / "COM1" / "phone.ini") << "baud = " << kBaud << "\n";
    return root;
}

// A backup of every slot of the demo phone through libgbp.so at 115200 baud,
// against the time its calls take on the link alone.
void BackupOfTheDemoPhone(benchmark::State& state, const BenchWorkspace* workspace) {
    const auto library = PhoneLinkLibrary::load();
    const fs::path root = MakeSlowDemoPhone(*workspace);
    if (!library || root.empty()) {
        state.SkipWithError("no demo phone on libgbp.so");
        return;
    }
    const std::string otherPhones = std::getenv("GBP_PHONE_DIR");
    ::setenv("GBP_PHONE_DIR", root.c_str(), 1);

    AppState appState;
    QuietUi ui;
    PairedTiming pairs;
    int pass = 0;
    for (auto _ : state) {
        MeteredLink metered(library->link());
        CommandContext ctx{appState, metered.link, ui};
        const std::string dir = (fs::path(workspace->dir()) / ("backup-" + std::to_string(pass++)));
        const auto start = std::chrono::steady_clock::now();
        const bool ran = RunCommand(ctx, [&] { BackupPhone(ctx, dir, BackupSlotOrder(), false); });
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        if (!ran || !ui.lastError.empty()) {
            state.SkipWithError(("the backup failed " + ui.lastError).c_str());
            break;
        }
        pairs.add(state, spent.count(), std::chrono::duration<double>(metered.linkTime).count());
    }
    pairs.report(state);
    ::setenv("GBP_PHONE_DIR", otherPhones.c_str(), 1);
}

// The time on the link of reading every slot a backup holds once (one
// session, a size and a whole read each), then writing one slot of `length`
// bytes in a session and checking it in another (a size and a read back):
// the least any restore of that one differing slot must spend.
double ReadOnceWriteAndCheckSeconds(const BackupManifest& manifest, int64_t length) {
    std::chrono::microseconds total{0};
    const auto call = [&](int64_t payload) { total += gbp::LinkTime(kBaud, payload); };
    call(0); // InitGBPMode
    for (const BackupEntry& entry : manifest.entries) {
        call(4);
        if (entry.size > 0)
            call(entry.size);
    }
    call(0);                                 // EndGBPMode
    call(0), call(length), call(0);          // the write's session
    call(0), call(4), call(length), call(0); // the check's session
    return std::chrono::duration<double>(total).count();
}

// A restore of the demo phone's backup onto the phone at 115200 baud when one
// slot (18-10) holds other bytes of the same length, against the link time of
// reading the phone once plus writing and checking that slot.
void RestoreOfOneDifferingSlot(benchmark::State& state, const BenchWorkspace* workspace) {
    const auto library = PhoneLinkLibrary::load();
    const fs::path root = MakeSlowDemoPhone(*workspace);
    if (!library || root.empty()) {
        state.SkipWithError("no demo phone on libgbp.so");
        return;
    }
    const std::string otherPhones = std::getenv("GBP_PHONE_DIR");
    ::setenv("GBP_PHONE_DIR", root.c_str(), 1);
    const fs::path phoneIni = root / "COM1" / "phone.ini";
    const fs::path changed = root / "COM1" / "nvm" / "18-10";

    AppState appState;
    QuietUi ui;
    const std::string dir = (fs::path(workspace->dir()) / "restore-source").string();
    // The backup is taken on an instant link: only the restore is timed.
    std::ofstream(phoneIni) << "baud = 0\n";
    {
        CommandContext ctx{appState, library->link(), ui};
        if (!RunCommand(ctx, [&] { BackupPhone(ctx, dir, BackupSlotOrder(), false); }) ||
            !ui.lastError.empty()) {
            state.SkipWithError(("the backup failed " + ui.lastError).c_str());
            ::setenv("GBP_PHONE_DIR", otherPhones.c_str(), 1);
            return;
        }
    }
    std::ofstream(phoneIni) << "baud = " << kBaud << "\n";
    const LoadedBackup backup = LoadBackup(dir);
    const Bytes original = ReadBytesOf(changed);
    const double baseline =
        ReadOnceWriteAndCheckSeconds(backup.manifest, static_cast<int64_t>(original.size()));

    PairedTiming pairs;
    for (auto _ : state) {
        Bytes other = original;
        for (auto& b : other)
            b = static_cast<uint8_t>(~b);
        std::ofstream(changed, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(other.data()),
                   static_cast<std::streamsize>(other.size()));
        CommandContext ctx{appState, library->link(), ui};
        std::optional<RestoreOutcome> outcome;
        const auto start = std::chrono::steady_clock::now();
        const bool ran = RunCommand(ctx, [&] { outcome = RestorePhone(ctx, dir, std::nullopt); });
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        if (!ran || !ui.lastError.empty() || !outcome || outcome->verified != 1 ||
            ReadBytesOf(changed) != original) {
            state.SkipWithError(
                ("the restore did not write exactly one slot " + ui.lastError).c_str());
            break;
        }
        pairs.add(state, spent.count(), baseline);
    }
    pairs.report(state);
    ::setenv("GBP_PHONE_DIR", otherPhones.c_str(), 1);
}

} // namespace

void RegisterBackupBenchmarks(const BenchWorkspace& workspace) {
    benchmark::RegisterBenchmark("BackupDemo/115200", BackupOfTheDemoPhone, &workspace)
        ->UseManualTime()
        ->Iterations(2)
        ->Repetitions(1);
    benchmark::RegisterBenchmark("RestoreOneSlot/115200", RestoreOfOneDifferingSlot, &workspace)
        ->UseManualTime()
        ->Iterations(2)
        ->Repetitions(1);
}
