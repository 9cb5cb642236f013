/*
 * Turns the collected benchmark results into printed figure lines. Each figure looks up a
 * benchmark by name. A failed benchmark prints a failure line, and one that did not run prints
 * nothing. Otherwise the figure's time or counter is scaled into its unit. A paired benchmark
 * prints two lines: first the subject together with its ratio to the baseline, then the baseline
 * itself, both read from the counters subject_s, baseline_s and ratio.
 */
#include "bench/FigureLines.h"

#include "bench/SampleSlots.h"

#include <cstdio>
#include <optional>
#include <string>

namespace {

// 65536 bytes is the image size behind the MB/s figure and the LZO container ratio.
constexpr double kImageBytes = 64 * 1024;

std::string Fixed(double value, int decimals) {
    char text[64];
    // Rounds to the given number of decimals, so Fixed(3.14159, 2) gives "3.14".
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

double Nanoseconds(const Measured& m) {
    return m.seconds * 1e9;
}
double Microseconds(const Measured& m) {
    return m.seconds * 1e6;
}
double Milliseconds(const Measured& m) {
    return m.seconds * 1e3;
}
double MegabytesPerSecond(const Measured& m) {
    // A time of 0.001 s gives 65536 / 0.001 / 1e6 = 65.536 MB/s. A zero time prints 0 instead of
    // dividing by zero.
    return m.seconds > 0 ? kImageBytes / m.seconds / 1e6 : 0;
}

double CounterOf(const Measured& m, const std::string& name) {
    const auto found = m.counters.find(name);
    // A missing counter reads as 0, so its line prints 0 instead of failing.
    return found == m.counters.end() ? 0 : found->second;
}

class Printer {
  public:
    Printer(const FigureReporter& results, std::ostream& out) : results_(results), out_(out) {}

    // The benchmark's result when it ran and did not fail; a failure prints its line.
    std::optional<Measured> take(const std::string& name, const std::string& bench) {
        // A benchmark with no result comes back as nullopt with no line printed, and only an error
        // prints "failed".
        auto measured = results_.result(bench);
        if (measured && !measured->error.empty()) {
            out_ << name << ": failed (" << measured->error << ")\n";
            return std::nullopt;
        }
        return measured;
    }

    void line(const std::string& name, double value, const std::string& unit, int decimals) {
        out_ << name << ": " << Fixed(value, decimals) << " " << unit << "\n";
    }

    void line(const std::string& name, double value, const std::string& unit, int decimals,
              double ratio) {
        // The ratio always has two decimals followed by " x", for example "(1.25 x)".
        out_ << name << ": " << Fixed(value, decimals) << " " << unit << " (" << Fixed(ratio, 2)
             << " x)\n";
    }

    // A figure of a plain benchmark.
    void single(const std::string& name, const std::string& bench, double (*value)(const Measured&),
                const std::string& unit, int decimals) {
        if (const auto m = take(name, bench))
            line(name, value(*m), unit, decimals);
    }

    // A figure timed in turns with its baseline (see PairedTiming.h), in ms.
    void paired(const std::string& name, const std::string& baselineName, const std::string& bench,
                int decimals) {
        if (const auto m = take(name, bench)) {
            // The counters hold seconds, and multiplying by 1e3 turns them into ms. The ratio is
            // printed as the counter gives it.
            line(name, CounterOf(*m, "subject_s") * 1e3, "ms", decimals, CounterOf(*m, "ratio"));
            line(baselineName, CounterOf(*m, "baseline_s") * 1e3, "ms", decimals);
        }
    }

    // The peak RSS of a window program against the bare window's.
    void windowRss(const std::string& name, const std::string& bench) {
        if (const auto m = take(name, bench)) {
            // KiB counters are divided by 1024, so 51200 KiB prints as 50.0 MiB.
            const double window = CounterOf(*m, "subject_rss_kib") / 1024;
            const double bare = CounterOf(*m, "baseline_rss_kib") / 1024;
            // The ratio is 0 when the bare window's RSS is missing or zero.
            line(name, window, "MiB", 1, bare > 0 ? window / bare : 0);
            line("bare Qt window, peak RSS", bare, "MiB", 1);
        }
    }

  private:
    const FigureReporter& results_;
    std::ostream& out_;
};

} // namespace

void PrintFigures(const FigureReporter& results, std::ostream& out) {
    Printer p(results, out);
    // Prints one recognition figure for each sample header format.
    for (const SampleHeader& header : SampleHeaders())
        p.single("slot recognition, " + header.format + " header", "Recognise/" + header.format,
                 Nanoseconds, "ns", 1);

    p.single("ConvertUfif20, 64 KiB", "ConvertUfif20/64KiB", MegabytesPerSecond, "MB/s", 0);

    p.paired("BuildLzoContainer, 64 KiB", "bare lzo1x_999_compress, 64 KiB", "LzoPair/64KiB", 3);
    // The same LzoPair result is taken a second time, so a failed run prints a failure line under
    // this name too.
    if (const auto m = p.take("LZO container of 64 KiB", "LzoPair/64KiB")) {
        const double bytes = CounterOf(*m, "container_bytes");
        // The ratio is the container's size against the 64 KiB input, so 32768 bytes prints 0.50
        // x.
        p.line("LZO container of 64 KiB", bytes, "bytes", 0, bytes / kImageBytes);
    }

    p.paired("full refresh of 99 slots via libgbp.so", "direct libgbp.so calls for 99 slots",
             "RefreshPair/99slots", 3);
    p.paired("full refresh of 99 slots via libgbp.so, traced",
             "full refresh of 99 slots via libgbp.so, untraced", "TracedRefreshPair/99slots", 3);

    p.paired("window, start to first paint", "bare Qt window, start to first paint",
             "FirstPaintPair", 1);
    // Reads the RSS counters from the same benchmark as the first-paint timing above.
    p.windowRss("window, peak RSS", "FirstPaintPair");
    p.paired("bare Qt window with one label, start to first paint",
             "bare Qt window, start to first paint", "FirstPaintLabelPair", 1);
    p.windowRss("bare Qt window with one label, peak RSS", "FirstPaintLabelPair");

    p.paired("upload of 20000 bytes at 115200 baud, verified, link time",
             "upload of 20000 bytes at 115200 baud, size check only, link time",
             "VerifiedUpload/20000B/115200baud", 0);

    if (const auto m = p.take("backup of the demo phone at 115200 baud", "BackupDemo/115200")) {
        // These figures stay in seconds instead of going through paired(), which prints ms.
        p.line("backup of the demo phone at 115200 baud", CounterOf(*m, "subject_s"), "s", 2,
               CounterOf(*m, "ratio"));
        p.line("its calls' time on the link", CounterOf(*m, "baseline_s"), "s", 2);
    }
    if (const auto m =
            p.take("restore of one differing slot at 115200 baud", "RestoreOneSlot/115200")) {
        p.line("restore of one differing slot at 115200 baud", CounterOf(*m, "subject_s"), "s", 2,
               CounterOf(*m, "ratio"));
        p.line("reading the phone once, writing and checking that slot, link time",
               CounterOf(*m, "baseline_s"), "s", 2);
    }

    p.single("library list merge, 1000000 lines each", "LibraryMerge/1000000lines", Milliseconds,
             "ms", 0);

    p.single("grid repaint, 99 rows", "GridRepaint/99rows", Milliseconds, "ms", 3);

    p.single("refusing a 4 GiB sparse upload", "UploadRefusal/time", Microseconds, "us", 1);
    // Both peak RSS counters come from one process, taken before and after the refusal.
    if (const auto m = p.take("refusing a 4 GiB sparse upload, peak RSS", "UploadRefusal/memory")) {
        const double before = CounterOf(*m, "peak_rss_before_kib") / 1024;
        const double after = CounterOf(*m, "peak_rss_after_kib") / 1024;
        // A ratio above 1 means the refusal raised the process's peak RSS, and the ratio is 0 when
        // the before figure is missing.
        p.line("refusing a 4 GiB sparse upload, peak RSS", after, "MiB", 1,
               before > 0 ? after / before : 0);
        p.line("the same process before the refusal, peak RSS", before, "MiB", 1);
    }
}
