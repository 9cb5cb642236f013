#include "backup/BackupCommands.h"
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
#include <sstream>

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

} // namespace

void RegisterBackupBenchmarks(const BenchWorkspace& workspace) {
    benchmark::RegisterBenchmark("BackupDemo/115200", BackupOfTheDemoPhone, &workspace)
        ->UseManualTime()
        ->Iterations(2)
        ->Repetitions(1);
}
