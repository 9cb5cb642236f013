#include "bench/BenchWorkspace.h"
#include "bench/Benchmarks.h"
#include "bench/ChildProcess.h"
#include "bench/PairedTiming.h"

#include <benchmark/benchmark.h>

#include <sstream>

namespace {

struct FirstPaint {
    double seconds = -1; // negative when no window was painted
    long peakRssKib = 0;
};

// Starts a Qt Widgets program with the paint probe preloaded: the time from
// the start to its first painted window, and its peak RSS then.
FirstPaint TimeFirstPaint(const std::string& program, const BenchWorkspace& ws) {
    const std::string bin = ExecutableDir();
    const std::string report = ws.dir() + "/paint-report";
    const std::map<std::string, std::string> env = {
        {"QT_QPA_PLATFORM", "offscreen"},
        {"LD_PRELOAD", bin + "/libadeduze_paint_probe.so"},
        {"ADEDUZE_PAINT_REPORT", report},
        {"GBP_PHONE_DIR", ws.phoneRoot()},
    };
    const auto run = RunChild({bin + "/" + program}, env, report);
    long long paintedAt = 0;
    FirstPaint paint;
    if (run && std::istringstream(run->report) >> paintedAt >> paint.peakRssKib)
        paint.seconds = static_cast<double>(paintedAt - run->startedAt) * 1e-9;
    return paint;
}

// A window program against a bare Qt Widgets window, started in turns.
void FirstPaintPair(benchmark::State& state, const BenchWorkspace& ws, const std::string& program) {
    PairedTiming pairs;
    std::vector<double> subjectRss;
    std::vector<double> bareRss;
    for (auto _ : state) {
        FirstPaint subject;
        FirstPaint bare;
        if (pairs.subjectFirst()) {
            subject = TimeFirstPaint(program, ws);
            bare = TimeFirstPaint("adeduze-bare-window", ws);
        } else {
            bare = TimeFirstPaint("adeduze-bare-window", ws);
            subject = TimeFirstPaint(program, ws);
        }
        if (subject.seconds < 0 || bare.seconds < 0) {
            const std::string failure = subject.seconds < 0 ? program + " showed no painted window"
                                                            : "the bare window was not painted";
            state.SkipWithError(failure.c_str());
            break;
        }
        pairs.add(state, subject.seconds, bare.seconds);
        subjectRss.push_back(static_cast<double>(subject.peakRssKib));
        bareRss.push_back(static_cast<double>(bare.peakRssKib));
    }
    pairs.report(state);
    state.counters["subject_rss_kib"] = Median(subjectRss);
    state.counters["baseline_rss_kib"] = Median(bareRss);
}

} // namespace

void RegisterWindowBenchmarks(const BenchWorkspace& workspace) {
    benchmark::RegisterBenchmark(
        "FirstPaintPair",
        [&workspace](benchmark::State& state) { FirstPaintPair(state, workspace, "adeduze"); })
        ->UseManualTime()
        ->Iterations(6);
    // The reference point: what one line of text costs a bare window.
    benchmark::RegisterBenchmark("FirstPaintLabelPair",
                                 [&workspace](benchmark::State& state) {
                                     FirstPaintPair(state, workspace, "adeduze-label-window");
                                 })
        ->UseManualTime()
        ->Iterations(6);
}
