#include "bench/Benchmarks.h"
#include "modext/LibraryListMerge.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr size_t kLines = 1000000;

// A list of kLines entries "ADDRESS name<i>", every key distinct; the chosen
// list holds the same keys in the opposite order, so every reference line
// finds its match as far away as it can be.
std::vector<std::string> EntryList(bool reversed) {
    std::vector<std::string> lines = {"# library list"};
    lines.reserve(kLines + 1);
    for (size_t i = 0; i < kLines; ++i) {
        const size_t n = reversed ? kLines - 1 - i : i;
        lines.push_back(std::to_string(0x10000 + n) + " function_" + std::to_string(n));
    }
    return lines;
}

void MergeMillionLines(benchmark::State& state) {
    const std::vector<std::string> reference = EntryList(false);
    const std::vector<std::string> chosen = EntryList(true);
    for (auto _ : state) {
        const auto merged = MergeLibraryLists(reference, chosen);
        if (merged.size() != kLines + 1) {
            state.SkipWithError("the merge lost lines");
            return;
        }
        benchmark::DoNotOptimize(merged.data());
    }
}

} // namespace

void RegisterLibraryMergeBenchmarks() {
    benchmark::RegisterBenchmark("LibraryMerge/1000000lines", MergeMillionLines)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(1);
}
