#include "appstate/Command.h"
#include "bench/BenchWorkspace.h"
#include "bench/Benchmarks.h"
#include "bench/QuietUi.h"
#include "bench/SampleSlots.h"
#include "gbp/LinkPacing.h"
#include "phonelink/PhoneLinkLoader.h"
#include "transfer/TransferCommands.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>

namespace {

constexpr uint32_t kBaud = 115200;
constexpr size_t kUploadBytes = 20000;

// A person who picks the one upload file.
class UploadingUi : public QuietUi {
  public:
    explicit UploadingUi(std::string path) : path_(std::move(path)) {}
    std::optional<std::string> chooseFile(FileDialog) override { return path_; }

  private:
    std::string path_;
};

// The real libgbp.so (instant link), with every call charged what the
// virtual phone's pacing would make it wait at kBaud: its frame and its
// payload (bytes read, bytes written, 4 for a size).
PhoneLink PacedLink(const PhoneLink& real, std::chrono::microseconds& linkTime) {
    auto charge = [&linkTime](int64_t payload) { linkTime += gbp::LinkTime(kBaud, payload); };
    PhoneLink link = real;
    link.InitGBPMode = [f = real.InitGBPMode, charge](int32_t port) {
        charge(0);
        return f(port);
    };
    link.EndGBPMode = [f = real.EndGBPMode, charge]() {
        charge(0);
        return f();
    };
    link.GetNVMFileSize = [f = real.GetNVMFileSize, charge](uint8_t s, uint8_t n) {
        charge(4);
        return f(s, n);
    };
    link.ReadNVMFile = [f = real.ReadNVMFile, charge](uint8_t s, uint8_t n, uint8_t* b,
                                                      int32_t capacity) {
        const int32_t stored = f(s, n, b, capacity);
        charge(stored);
        return stored;
    };
    link.WriteNVMFile = [f = real.WriteNVMFile, charge](uint8_t s, uint8_t n, const uint8_t* b,
                                                        int32_t length) {
        charge(length);
        return f(s, n, b, length);
    };
    return link;
}

// The link time of one upload of kUploadBytes into 18-9, with and without
// reading the bytes back, as the virtual phone paces it at kBaud. The time
// is the pacing model's, summed over the calls the upload really makes, so
// the figure does not depend on the machine's load.
void VerifiedUpload(benchmark::State& state, const BenchWorkspace* workspace) {
    const auto library = PhoneLinkLibrary::load();
    if (!library) {
        state.SkipWithError("libgbp.so cannot be loaded");
        return;
    }
    const std::string path = workspace->dir() + "/upload-20000.prg";
    {
        const auto image = ProgramImage(kUploadBytes, 7);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()),
                   static_cast<std::streamsize>(image.size()));
    }
    auto linkTimeOf = [&](bool verify) {
        std::chrono::microseconds linkTime{0};
        const PhoneLink link = PacedLink(library->link(), linkTime);
        AppState appState;
        appState.ranges = kBenchRanges;
        appState.verifyWrites = verify;
        UploadingUi ui(path);
        CommandContext ctx{appState, link, ui};
        RunCommand(ctx, [&ctx] { UploadActionExecute(ctx, SlotAddress{18, 9}); });
        return ui.lastError.empty() ? std::chrono::duration<double>(linkTime).count() : -1.0;
    };
    double verified = 0;
    double sizeOnly = 0;
    for (auto _ : state) {
        verified = linkTimeOf(true);
        sizeOnly = linkTimeOf(false);
        if (verified < 0 || sizeOnly < 0) {
            state.SkipWithError("the upload failed");
            return;
        }
        state.SetIterationTime(verified);
    }
    state.counters["subject_s"] = verified;
    state.counters["baseline_s"] = sizeOnly;
    state.counters["ratio"] = sizeOnly > 0 ? verified / sizeOnly : 0;
}

} // namespace

void RegisterVerifiedUploadBenchmarks(const BenchWorkspace& workspace) {
    benchmark::RegisterBenchmark("VerifiedUpload/20000B/115200baud", VerifiedUpload, &workspace)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(1);
}
