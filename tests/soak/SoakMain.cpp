// A seeded random soak of the manager: random commands on random slots of a
// demo phone, random faults in the phone's settings, runs killed at chosen
// phone calls or after a delay on a slow link; after each step the phone's
// own files are the truth every check judges by (see SoakChecks.cpp).
//
//   adeduze-soak [--seconds N] [--seed S] [--steps N] [--mix all] [--awaiting CHECK,...]
//                [--verbose] [--keep]
//
// A failure prints the seed, the step's number, its command, phone.ini and
// stop: `--seed S --steps N` replays the run up to that step (a kill after a
// delay lands where the machine's speed puts it, so those replay nearly).
#include "SoakChecks.h"

#include <lzo/lzo1x.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Every run, the faulted one and its reference alike, is given this timeout.
constexpr std::chrono::milliseconds kStepBound{30000};
// The seed used when --seed is not given, so two plain runs draw the same steps.
constexpr uint64_t kFixedSeed = 22009;
// An awaited check is printed in full at its first three failures; from the fourth on, the summary
// alone counts it.
constexpr long kAwaitedShown = 3;

struct SoakOptions {
    double seconds = 60;
    uint64_t seed = kFixedSeed;
    long steps = 0; // 0: as many as the seconds allow
    bool verbose = false;
    bool keep = false;
    // Set by --mix all to turn both of its flags on; main reports "every fault family" from
    // sizeLies.
    FaultMix mix;
    // Checks whose failures are shown but do not fail the run: faults known
    // and being mended elsewhere (scripts/soak names them and why).
    std::set<std::string> awaiting;
};

// Exits with 2, the same status main returns for setup errors, which keeps both apart from 1 for
// failed checks.
[[noreturn]] void Usage(const std::string& why) {
    std::cerr << "adeduze-soak: " << why
              << "\nusage: adeduze-soak [--seconds N] [--seed S] [--steps N] [--mix all] "
                 "[--awaiting CHECK,...] [--verbose] [--keep]\n";
    std::exit(2);
}

// Arguments are read left to right; the value lambda consumes the next argument, or ends with a
// usage message when there is none.
SoakOptions ParseOptions(int argc, char** argv) {
    SoakOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                Usage(arg + " needs a value");
            return argv[++i];
        };
        // stod, stoull and stol throw invalid_argument or out_of_range, both logic_error, so a
        // value that is not a number ends in a usage message.
        try {
            if (arg == "--seconds")
                options.seconds = std::stod(value());
            else if (arg == "--seed")
                options.seed = std::stoull(value());
            else if (arg == "--steps")
                options.steps = std::stol(value());
            else if (arg == "--mix" && value() == "all")
                options.mix = {true, true};
            else if (arg == "--awaiting") {
                // The list is split on commas; "a,,b" also inserts an empty name.
                std::istringstream list(value());
                for (std::string check; std::getline(list, check, ',');)
                    options.awaiting.insert(check);
            } else if (arg == "--verbose")
                options.verbose = true;
            else if (arg == "--keep")
                options.keep = true;
            else
                Usage("unknown argument " + arg);
        } catch (const std::logic_error&) {
            Usage("bad value for " + arg);
        }
    }
    return options;
}

// These names key the per-kind counts in the summary and head each report; a value outside the
// enum prints "?".
const char* KindName(StepKind kind) {
    switch (kind) {
    case StepKind::Upload:
        return "upload";
    case StepKind::Download:
        return "download";
    case StepKind::Clear:
        return "clear";
    case StepKind::Convert:
        return "convert";
    case StepKind::PrefsSet:
        return "prefs-set";
    case StepKind::Ufif2Lib:
        return "ufif2-lib";
    case StepKind::Prg3Lib:
        return "prg3-lib";
    case StepKind::Backup:
        return "backup";
    case StepKind::Restore:
        return "restore";
    case StepKind::Diff:
        return "diff";
    }
    return "?";
}

// The names in the work folder that a local save puts there for a moment:
// "NAME.tmp-PID-N" files and ".DIR.partial-*" or ".DIR.old-*" folders.
std::set<std::string> LocalSaveNames(const fs::path& work) {
    std::set<std::string> names;
    // With the error_code form, a missing or unreadable work folder gives an empty set instead of
    // throwing.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(work, ec)) {
        const std::string name = entry.path().filename().string();
        // Names are matched by substring anywhere, so a file whose name merely contains ".old-"
        // also counts.
        if (name.find(".tmp-") != std::string::npos ||
            name.find(".partial-") != std::string::npos || name.find(".old-") != std::string::npos)
            names.insert(name);
    }
    return names;
}

// Tracing is always on; only how the run is stopped depends on the step's stop kind.
CliRunOptions RunOptionsFor(const Step& step, const fs::path& trace, const fs::path& work) {
    CliRunOptions options;
    options.env = TracingLink(trace);
    options.timeout = kStepBound;
    switch (step.stop.kind) {
    case StepStop::Kind::None:
        break;
    case StepStop::Kind::BeforeCall:
    case StepStop::Kind::AfterCall:
        // A stop at a phone call hands the call's number and the signal to the traced link through
        // the environment.
        options.env[step.stop.kind == StepStop::Kind::BeforeCall ? "GBP_TRACE_SIGNAL_BEFORE"
                                                                 : "GBP_TRACE_SIGNAL_AFTER"] =
            std::to_string(step.stop.call);
        options.env["GBP_TRACE_SIGNAL"] = std::to_string(step.stop.signal);
        break;
    case StepStop::Kind::AfterDelay:
        // The moment is fixed when the options are built, just before the run starts, so a delay
        // of 250 ms kills about 250 ms into the run.
        options.killWhen = [at = Clock::now() + std::chrono::milliseconds(step.stop.delayMs)] {
            return Clock::now() >= at;
        };
        break;
    case StepStop::Kind::AtLocalSave:
        // The names are taken before the run starts; the run is killed as soon as the set differs,
        // that is, when a temporary save file or folder appears or goes away.
        options.killWhen = [work, known = LocalSaveNames(work)] {
            return LocalSaveNames(work) != known;
        };
        break;
    }
    return options;
}

// The run ended by the step's own kill or signal, rather than by itself.
bool Stopped(const Step& step, const CliRun& run) {
    // A hung run, one that hit the timeout, never counts as stopped.
    if (run.hung)
        return false;
    // A run ended by a signal counts as stopped only if the step asked for a stop.
    if (run.signal != 0)
        return step.stop.kind != StepStop::Kind::None;
    // An exit status of 128 plus the step's signal, such as 143 for signal 15, also counts as the
    // step's stop.
    return step.stop.signal != 0 && run.status == 128 + step.stop.signal;
}

// Keeps the last most characters behind "..."; with 1000 characters and most 800, it shows "..."
// and the final 800.
std::string Tail(const std::string& text, size_t most) {
    return text.size() <= most ? text : "..." + text.substr(text.size() - most);
}

// Each line of text is printed indented by four spaces; a trailing newline adds no empty line, and
// empty text shows "(none)" beside the title.
void Indent(std::ostream& out, const std::string& title, const std::string& text) {
    out << "  " << title << ":" << (text.empty() ? " (none)\n" : "\n");
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        out << "    " << text.substr(at, end == std::string::npos ? std::string::npos : end - at)
            << "\n";
        at = end == std::string::npos ? text.size() : end + 1;
    }
}

// Owns the faulted sandbox and the reference sandbox, the world steps are drawn from, and the
// counters the summary prints.
class Soak {
  public:
    // Relies on the demo phone holding slots 18-9 and 2-17, whose contents the world keeps for
    // drawing conversions and library steps.
    explicit Soak(const SoakOptions& options) : options_(options), rng_(options.seed) {
        box_.makeDemoPhone();
        world_.convertible = *box_.slot("18-9");
        world_.library = *box_.slot("2-17");
        world_.mix = options.mix;
    }

    // Returns 1 if any check not awaiting a mend failed, otherwise 0.
    int run() {
        const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double>(options_.seconds));
        const auto start = Clock::now();
        long number = 0;
        // A positive step count ignores the seconds, so a run can be replayed to an exact step.
        while (options_.steps > 0 ? number < options_.steps : Clock::now() < deadline)
            runStep(static_cast<int>(++number));
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        std::cout << "soak: seed " << options_.seed << ", " << number << " steps in "
                  << static_cast<long>(took) << " s (";
        for (auto it = counts_.begin(); it != counts_.end(); ++it)
            std::cout << (it == counts_.begin() ? "" : ", ") << it->first << " " << it->second;
        std::cout << "; " << stops_ << " stopped, " << faulted_ << " with faults); " << findings_
                  << " failed checks\n";
        for (const auto& [check, count] : byCheck_)
            std::cout << "  " << check << ": " << count << "\n";
        if (awaited_ > 0)
            std::cout << "soak: " << awaited_ << " failed checks awaiting a mend (not counted):\n";
        for (const auto& [check, count] : awaitedByCheck_)
            std::cout << "  " << check << ": " << count << "\n";
        if (options_.keep)
            std::cout << "soak: sandbox kept in " << box_.root() << "\n";
        return findings_ == 0 ? 0 : 1;
    }

  private:
    void runStep(int number) {
        // Each step reads the phone first, so the draw and every check see the state the step
        // starts from.
        const SandboxState before = ReadSandboxState(box_);
        world_.state = &before;
        world_.backups.clear();
        // Only bk1 to bk3, and only those holding a manifest.json, are offered as backups when a
        // step is drawn.
        for (const char* dir : {"bk1", "bk2", "bk3"})
            if (fs::exists(box_.work() / dir / "manifest.json"))
                world_.backups.emplace_back(dir);
        const Step step = DrawStep(rng_, world_, number);
        ++counts_[KindName(step.kind)];
        faulted_ += step.faults.empty() ? 0 : 1;
        for (const auto& [name, bytes] : step.inputs)
            WriteBytes(box_.work() / name, bytes);
        box_.setPhoneIni(step.phoneIni());

        std::optional<CliRun> reference;
        std::optional<SandboxState> referenceAfter;
        // The reference runs on a copy of the sandbox taken after the inputs are written, with a
        // phone.ini holding only the capacity, so it gives the fault-free result from the same
        // starting state.
        if (step.writes()) {
            CopySandbox(box_, reference_);
            reference_.setPhoneIni("capacity = " + std::to_string(step.capacity) + "\n");
            CliRunOptions options;
            options.timeout = kStepBound;
            reference = reference_.run(step.args, options);
            referenceAfter = ReadSandboxState(reference_);
        }

        const fs::path trace = box_.root() / "trace";
        // The old trace is removed so that calls reflect this run alone.
        fs::remove(trace);
        const auto fileBefore =
            step.file.empty() ? std::nullopt : ReadBytes(box_.work() / step.file);
        // "-" only fills the path when the step names no folder; folderExisted is then false and
        // folderBefore empty.
        const fs::path dir = box_.work() / (step.dir.empty() ? "-" : step.dir);
        const bool folderExisted = !step.dir.empty() && fs::exists(dir);
        const auto folderBefore =
            step.dir.empty() ? std::map<std::string, Bytes>{} : FolderFiles(dir);

        const CliRun run = box_.run(step.args, RunOptionsFor(step, trace, box_.work()));
        // A run that never reached the phone leaves no trace, which reads as no calls.
        const std::string calls = ReadText(trace).value_or("");
        const bool stopped = Stopped(step, run);
        stops_ += stopped ? 1 : 0;
        const SandboxState after = ReadSandboxState(box_);
        // sessionOpened is whether the trace holds the line "InitGBPMode 0".
        StepOutcome outcome{step,
                            run,
                            stopped,
                            calls.find("InitGBPMode 0\n") != std::string::npos,
                            before,
                            after,
                            reference ? &*reference : nullptr,
                            referenceAfter ? &*referenceAfter : nullptr,
                            fileBefore,
                            folderBefore,
                            folderExisted};
        const std::vector<Finding> found = CheckStep(outcome, box_);
        if (options_.verbose)
            std::cout << "step " << number << ": " << KindName(step.kind) << " -> "
                      << (run.signal ? "signal " + std::to_string(run.signal)
                                     : "exit " + std::to_string(run.status))
                      << (found.empty() ? "" : " FAILED") << "\n";
        if (found.empty())
            return;
        bool failed = false;
        for (const Finding& finding : found) {
            // Awaited checks go to their own counters and never set failed, so they cannot change
            // the exit status.
            const bool awaited = options_.awaiting.contains(finding.check);
            ++(awaited ? awaitedByCheck_ : byCheck_)[finding.check];
            (awaited ? awaited_ : findings_) += 1;
            failed = failed || !awaited;
        }
        // A fault awaiting its mend recurs at many steps: its first few show
        // it, the summary counts the rest.
        if (!failed && std::all_of(found.begin(), found.end(), [&](const Finding& finding) {
                return awaitedByCheck_[finding.check] > kAwaitedShown;
            }))
            return;
        std::cout << (failed ? "FAILED" : "AWAITED") << ": seed " << options_.seed << ", step "
                  << number << " (" << KindName(step.kind) << ")\n";
        for (const Finding& finding : found)
            std::cout << "  [" << finding.check << "] " << finding.text << "\n";
        std::cout << step.describe();
        std::cout << "  ended: "
                  << (run.hung     ? std::string("hung")
                      : run.signal ? "signal " + std::to_string(run.signal)
                                   : "exit " + std::to_string(run.status))
                  << (stopped ? " (stopped by the step)" : "") << "\n";
        // Only the ends of stderr and of the phone calls are shown, 800 and 1200 characters.
        Indent(std::cout, "stderr", Tail(run.err, 800));
        Indent(std::cout, "phone calls", Tail(calls, 1200));
        std::cout << std::flush;
    }

    SoakOptions options_;
    SoakRandom rng_;
    CliSandbox box_;
    // Rebuilt from box_ before each writing step, and used only for the reference run.
    CliSandbox reference_;
    SoakWorld world_;
    // Steps drawn, by kind name.
    std::map<std::string, long> counts_;
    // Counted failures by check name; awaitedByCheck_ holds those that are shown but not counted.
    std::map<std::string, long> byCheck_;
    std::map<std::string, long> awaitedByCheck_;
    long awaited_ = 0;
    long stops_ = 0;
    long faulted_ = 0;
    long findings_ = 0;
};

} // namespace

// Setup errors and exceptions return 2, apart from 1 for failed checks.
int main(int argc, char** argv) {
    const SoakOptions options = ParseOptions(argc, argv);
    // LZO has to be initialised before any of its functions are used.
    if (lzo_init() != LZO_E_OK)
        return 2;
    std::cout << "soak: seed " << options.seed << ", "
              << (options.steps > 0 ? std::to_string(options.steps) + " steps"
                                    : std::to_string(static_cast<long>(options.seconds)) + " s")
              << (options.mix.sizeLies ? ", every fault family" : "") << "\n";
    try {
        Soak soak(options);
        return soak.run();
    } catch (const std::exception& e) {
        std::cerr << "adeduze-soak: " << e.what() << "\n";
        return 2;
    }
}
