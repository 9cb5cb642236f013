/*
 * Measures what tracing adds to a full refresh. A single trace file and PhoneTrace feed both a
 * traced phone link and a traced UI. Each iteration runs the refresh through the traced context
 * and through the plain one, in the order PairedTiming picks, and times each run on thread CPU
 * time. Both contexts share one AppState and one QuietUi.
 */
#include "appstate/Command.h"
#include "appstate/TracedUi.h"
#include "appstate/WindowTrace.h"
#include "bench/BenchWorkspace.h"
#include "bench/Benchmarks.h"
#include "bench/PairedTiming.h"
#include "bench/ProcessClock.h"
#include "bench/QuietUi.h"
#include "phonelink/PhoneLinkLoader.h"
#include "phonelink/TraceFile.h"
#include "phonelink/TracedPhoneLink.h"
#include "transfer/SlotScan.h"

#include <benchmark/benchmark.h>

namespace {

// The full refresh with the trace written (as the window writes it, to a
// file renewed past 10 MiB) against the same refresh untraced, both through
// the real libgbp.so on the workspace's instant link.
void TracedRefreshPair(benchmark::State& state, const BenchWorkspace* workspace) {
    const auto library = PhoneLinkLibrary::load();
    std::string error;
    const auto file =
        TraceFile::open(workspace->dir() + "/" + kWindowTraceName, kWindowTraceLimit, error);
    // Either a missing library or a trace file that could not be opened skips the benchmark, and
    // the open error is added to the message.
    if (!library || !file) {
        state.SkipWithError(("no library or no trace file " + error).c_str());
        return;
    }
    PhoneTrace trace(TraceFormat::Text, file->writer());
    const PhoneLink traced = TracedPhoneLink(library->link(), trace);

    AppState appState;
    appState.ranges = kBenchRanges;
    QuietUi ui;
    TracedUi tracedUi(ui, trace);
    CommandContext plainCtx{appState, library->link(), ui};
    // Only the traced context gets the trace as its fourth member. The plain one leaves it out.
    CommandContext tracedCtx{appState, traced, tracedUi, &trace};
    auto refresh = [&](CommandContext& ctx) {
        const double start = ThreadCpuSeconds();
        const bool ran = RunCommand(
            ctx, [&ctx] { Button1Click(ctx); }, "Full Refresh");
        const double spent = ThreadCpuSeconds() - start;
        // -1 marks a failed run. Since the UI is shared, lastError covers both contexts.
        return ran && ui.lastError.empty() ? spent : -1.0;
    };

    PairedTiming pairs;
    for (auto _ : state) {
        double subject = 0;
        double baseline = 0;
        if (pairs.subjectFirst()) {
            subject = refresh(tracedCtx);
            baseline = refresh(plainCtx);
        } else {
            baseline = refresh(plainCtx);
            subject = refresh(tracedCtx);
        }
        // A trace that could not be written also ends the benchmark, so no pair is recorded with a
        // broken trace.
        if (subject < 0 || baseline < 0 || trace.failed()) {
            state.SkipWithError(("the full refresh failed " + ui.lastError).c_str());
            break;
        }
        pairs.add(state, subject, baseline);
    }
    // Reports whatever pairs were collected, even after an early break.
    pairs.report(state);
}

} // namespace

void RegisterTraceBenchmarks(const BenchWorkspace& workspace) {
    // With manual time, each iteration's time is set by the benchmark instead of being measured
    // around the loop body.
    benchmark::RegisterBenchmark("TracedRefreshPair/99slots", TracedRefreshPair, &workspace)
        ->UseManualTime();
}
