/*
 * Sets up two benchmarks on 64 KiB images. The first times ConvertUfif20 on a fresh copy of a
 * convertible image in each pass. The second times BuildLzoContainer against a bare
 * lzo1x_999_compress call on the same program image, runs them in the order PairedTiming picks,
 * and passes both thread-CPU times to PairedTiming. RegisterTransferBenchmarks registers them
 * both, with manual time for the LZO pair.
 */
#include "bench/Benchmarks.h"
#include "bench/PairedTiming.h"
#include "bench/ProcessClock.h"
#include "bench/QuietUi.h"
#include "bench/SampleSlots.h"
#include "transfer/BuildLzoContainer.h"
#include "transfer/ConvertUfif20.h"

#include <benchmark/benchmark.h>
#include <lzo/lzo1x.h>

#include <vector>

namespace {

constexpr size_t kImageBytes = 64 * 1024;

void ConvertImage(benchmark::State& state) {
    const std::vector<uint8_t> original = ConvertibleImage(kImageBytes);
    std::vector<uint8_t> image;
    AppState appState;
    PhoneLink link;
    QuietUi ui;
    CommandContext ctx{appState, link, ui};
    for (auto _ : state) {
        // The conversion rewrites the image, so every pass gets a fresh copy.
        state.PauseTiming();
        image = original;
        state.ResumeTiming();
        benchmark::DoNotOptimize(ConvertUfif20(ctx, image));
    }
    // Throughput counts one image per iteration; for example, 1000 iterations report 65,536,000
    // bytes.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kImageBytes));
}

// BuildLzoContainer against the compressor alone, with the compressor's
// work memory and output buffer made once, on the same bytes.
void LzoPair(benchmark::State& state) {
    std::vector<uint8_t> image = ProgramImage(kImageBytes, 21);
    // The work memory is counted in lzo_align_t units and rounded up. With a 100-byte need and
    // 8-byte units, (100 + 7) / 8 = 13 units gives 104 bytes, so the buffer is never short.
    std::vector<lzo_align_t> work((LZO1X_999_MEM_COMPRESS + sizeof(lzo_align_t) - 1) /
                                  sizeof(lzo_align_t));
    // The output buffer is sized for the worst case, so the compressor cannot run past its end on
    // any input.
    std::vector<uint8_t> out(LzoWorstCase(image.size()));
    // Every LZO call needs lzo_init to succeed first, so a failure skips the benchmark before
    // timing starts.
    if (lzo_init() != LZO_E_OK) {
        state.SkipWithError("lzo_init failed");
        return;
    }
    size_t containerBytes = 0;
    auto container = [&] {
        const double start = ThreadCpuSeconds();
        const std::vector<uint8_t> built = BuildLzoContainer(image);
        benchmark::DoNotOptimize(built.data());
        containerBytes = built.size();
        return ThreadCpuSeconds() - start;
    };
    auto bare = [&] {
        const double start = ThreadCpuSeconds();
        // packed goes in as the buffer's capacity and comes back as the compressed length.
        lzo_uint packed = out.size();
        const int result =
            lzo1x_999_compress(image.data(), image.size(), out.data(), &packed, work.data());
        benchmark::DoNotOptimize(out.data());
        // A -1 marks a failed compression, and the loop checks for it.
        return result == LZO_E_OK ? ThreadCpuSeconds() - start : -1.0;
    };
    PairedTiming pairs;
    for (auto _ : state) {
        double subject = 0;
        double baseline = 0;
        // The order comes from PairedTiming, so neither side always runs first with caches already
        // warmed by the other.
        if (pairs.subjectFirst()) {
            subject = container();
            baseline = bare();
        } else {
            baseline = bare();
            subject = container();
        }
        // A container of 0 bytes counts as a failure. The break leaves the loop, but the pairs
        // already added are still reported.
        if (baseline < 0 || containerBytes == 0) {
            state.SkipWithError("the compression failed");
            break;
        }
        pairs.add(state, subject, baseline);
    }
    pairs.report(state);
    // This is the container size from the last pass.
    state.counters["container_bytes"] = static_cast<double>(containerBytes);
}

} // namespace

void RegisterTransferBenchmarks() {
    benchmark::RegisterBenchmark("ConvertUfif20/64KiB", ConvertImage);
    benchmark::RegisterBenchmark("LzoPair/64KiB", LzoPair)->UseManualTime();
}
