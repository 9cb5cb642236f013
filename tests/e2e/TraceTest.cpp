// The trace of adeduze-cli (--trace, --trace-json, -vv) against what the
// phone saw: the tracing link in front of libgbp.so logs every call that
// reaches the phone, with its answer, and the trace must list exactly those.
#include "CommandCases.h"
#include "E2eRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

// Splits on newlines; a last line without its newline is still kept, which matters for the killed
// run's trace, and empty text gives no lines.
Lines LinesOf(const std::string& text) {
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A file that cannot be read gives no lines, so a trace or phone log that was never written
// compares as empty.
Lines LinesIn(const fs::path& file) {
    return LinesOf(ReadText(file).value_or(""));
}

// A call of a text trace in the tracing link's form, "ReadNVMFile 18-9 128";
// "" for a command line.
std::string CallOfTextLine(const std::string& line) {
    // Matches a time with three decimals, the function name, an argument list that is empty, "port
    // N" or begins "section, file", then " = " and the answer followed by two spaces; "1.234
    // ReadNVMFile(18, 9, …) = 128  …" becomes "ReadNVMFile 18-9 128". A line that does not match,
    // such as a command line, gives "".
    static const std::regex call(
        R"(^\d+\.\d{3} (\w+)\((?:port \d+|(\d+), (\d+)[^)]*)?\) = (-?\d+)  )");
    std::smatch m;
    if (!std::regex_search(line, m, call))
        return "";
    return m[1].str() + (m[2].matched ? " " + m[2].str() + "-" + m[3].str() : "") + " " +
           m[4].str();
}

// Objects without "fn" are command events and give ""; a "section" key adds "S-F" from it and
// "file". A line that is not JSON makes the parse throw.
std::string CallOfJsonLine(const std::string& line) {
    const auto object = nlohmann::json::parse(line);
    if (!object.contains("fn"))
        return "";
    std::string call = object["fn"].get<std::string>();
    if (object.contains("section"))
        call += " " + std::to_string(object["section"].get<int>()) + "-" +
                std::to_string(object["file"].get<int>());
    return call + " " + std::to_string(object["ret"].get<int>());
}

// Keeps the trace's order and drops the empty results, so the list compares line for line with the
// tracing link's log.
Lines CallsOf(const Lines& trace, std::string (*callOf)(const std::string&)) {
    Lines calls;
    for (const std::string& line : trace)
        if (std::string call = callOf(line); !call.empty())
            calls.push_back(call);
    return calls;
}

// Every call lies between a command's first and last line, and each command
// of the run is named as it was typed.
void ExpectCallsInsideCommands(const Lines& trace, const std::string& command) {
    // Command lines must alternate "begins" and "ends", each naming the first argument; a call
    // line is only allowed while a command is open.
    bool inside = false;
    for (const std::string& line : trace) {
        const auto object = nlohmann::json::parse(line);
        if (object.contains("fn")) {
            EXPECT_TRUE(inside) << "a call outside a command: " << line;
            continue;
        }
        EXPECT_EQ(object["command"], command) << line;
        EXPECT_EQ(object["event"], inside ? "ends" : "begins") << line;
        inside = !inside;
    }
    EXPECT_FALSE(inside) << "the last command did not end";
}

// One run's results: what the command printed, what reached the phone, the phone's stored slots
// after it, and the trace it wrote.
struct Outcome {
    CliRun run;
    Lines phoneLog; // what the tracing link logged
    std::map<std::string, Bytes> phone;
    Lines trace;
};

Outcome RunTraced(const CommandCase& command, const std::vector<std::string>& traceArgs) {
    CliSandbox box;
    PrepareScenario(box);
    CliRunOptions options;
    options.env = TracingLink(box.root() / "phone.log");
    std::vector<std::string> args = command.args;
    for (const std::string& arg : traceArgs)
        args.push_back(arg == "TRACE" ? (box.root() / "trace").string() : arg);
    Outcome outcome{box.run(args, options), LinesIn(box.root() / "phone.log"), Snapshot(box.nvm()),
                    LinesIn(box.root() / "trace")};
    return outcome;
}

class EachCommand : public ::testing::TestWithParam<CommandCase> {};

// Each command runs three times in fresh sandboxes, untraced, traced as text and traced as JSON;
// the untraced run's phone log is the reference.
TEST_P(EachCommand, TheTraceListsTheCallsThePhoneGotWithTheirAnswers) {
    const CommandCase& command = GetParam();
    const Outcome plain = RunTraced(command, {});
    const Outcome text = RunTraced(command, {"--trace", "TRACE"});
    const Outcome json = RunTraced(command, {"--trace-json", "TRACE"});

    // Nothing else changes: the same calls, answers, output and phone.
    for (const Outcome* traced : {&text, &json}) {
        EXPECT_EQ(traced->phoneLog, plain.phoneLog);
        EXPECT_EQ(traced->run.status, plain.run.status) << traced->run.err;
        EXPECT_EQ(traced->run.out, plain.run.out);
        EXPECT_EQ(traced->phone, plain.phone);
    }
    EXPECT_EQ(CallsOf(text.trace, CallOfTextLine), plain.phoneLog);
    EXPECT_EQ(CallsOf(json.trace, CallOfJsonLine), plain.phoneLog);
    ExpectCallsInsideCommands(json.trace, command.args.front());
    // Each call and each command event takes one line in either form, so both traces must have the
    // same number of lines.
    EXPECT_EQ(text.trace.size(), json.trace.size());
}

// Test names may only hold letters, digits and underscores, so "nvm-upload" becomes "nvm_upload".
INSTANTIATE_TEST_SUITE_P(Trace, EachCommand, ::testing::ValuesIn(AllCommands()),
                         [](const testing::TestParamInfo<CommandCase>& testInfo) {
                             std::string name = testInfo.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// The line as it reads without its times (when it began, how long it took).
std::string Timeless(const std::string& line) {
    // Drops everything up to the first space (the start time) and every "  N.NNN ms"; "1.234 X(…)
    // = 0  0.412 ms" becomes "X(…) = 0".
    static const std::regex took(R"(  \d+\.\d{3} ms)");
    return std::regex_replace(line.substr(line.find(' ') + 1), took, "");
}

// A full run first records every call line without its times; then the same upload is killed
// before the first call, a middle one and the last, and each cut trace is compared with it.
TEST(Trace, AKilledRunsTraceEndsWithTheLastCallThatBegan) {
    const std::vector<std::string> args{"upload", "18-9", "new.bin"};
    auto prepare = [](const CliSandbox& box) {
        box.makeDemoPhone();
        WriteBytes(box.work() / "new.bin", ProgramImage(0x20010000, "New", 60000, 4));
    };
    Lines whole;
    {
        CliSandbox box;
        prepare(box);
        const CliRun run =
            box.run({"upload", "18-9", "new.bin", "--trace", (box.root() / "trace").string()});
        ASSERT_EQ(run.status, 0) << run.err;
        for (const std::string& line : LinesIn(box.root() / "trace"))
            if (!CallOfTextLine(line).empty())
                whole.push_back(Timeless(line));
        ASSERT_GE(whole.size(), 4u);
    }
    // With 10 calls, the runs are killed before calls 1, 5 and 10.
    for (const size_t call : {size_t{1}, whole.size() / 2, whole.size()}) {
        CliSandbox box;
        prepare(box);
        CliRunOptions options;
        options.env = TracingLink(box.root() / "phone.log");
        // These variables ask the tracing link to raise SIGKILL before the numbered call; the
        // assertion below checks that the run died of that signal.
        options.env["GBP_TRACE_SIGNAL_BEFORE"] = std::to_string(call);
        options.env["GBP_TRACE_SIGNAL"] = std::to_string(SIGKILL);
        std::vector<std::string> traced = args;
        traced.insert(traced.end(), {"--trace", (box.root() / "trace").string()});
        const CliRun run = box.run(traced, options);
        ASSERT_EQ(run.signal, SIGKILL) << "call " << call;

        const std::string trace = ReadText(box.root() / "trace").value_or("");
        // The last line must lack its newline: the call that began was written up to its answer,
        // and no more.
        ASSERT_FALSE(trace.empty() || trace.ends_with('\n')) << "call " << call << ":\n" << trace;
        Lines calls;
        for (const std::string& line : LinesOf(trace))
            if (!Timeless(line).starts_with("command "))
                calls.push_back(Timeless(line));
        ASSERT_EQ(calls.size(), call) << trace;
        // The calls that answered, whole; then the one that began, up to its answer.
        for (size_t i = 0; i + 1 < call; ++i)
            EXPECT_EQ(calls[i], whole[i]);
        // The cut line is the full line up to " = ", with no answer.
        EXPECT_TRUE(whole[call - 1].starts_with(calls.back() + " = "))
            << calls.back() << " is not the beginning of " << whole[call - 1];
    }
}

// Covers a path in a directory that does not exist and a path that is itself a directory. Either
// must give status 2 and a message "option: path: ", print nothing on standard output, and leave
// the phone log unwritten, since no call was made.
TEST(Trace, ATraceThatCannotBeCreatedIsAUsageErrorBeforeAnyCall) {
    CliSandbox box;
    box.makeDemoPhone();
    const std::vector<std::vector<std::string>> cases = {
        {"--trace", (box.root() / "missing" / "trace").string()},
        {"--trace-json", box.root().string()},
    };
    for (const auto& traceArgs : cases) {
        CliRunOptions options;
        options.env = TracingLink(box.root() / "phone.log");
        std::vector<std::string> args{"list"};
        args.insert(args.end(), traceArgs.begin(), traceArgs.end());
        const CliRun run = box.run(args, options);
        EXPECT_EQ(run.status, 2) << traceArgs[1];
        EXPECT_TRUE(run.err.starts_with(traceArgs[0] + ": " + traceArgs[1] + ": ")) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(fs::exists(box.root() / "phone.log")) << "a phone call was made";
    }
}

// With -vv and no trace file, the text form goes to standard error: the four calls of this
// refresh, in order, plus the command lines.
TEST(Trace, DoubleVerboseWritesTheTraceToStandardError) {
    CliSandbox box;
    box.makeDemoPhone();
    const CliRun run = box.run({"refresh", "18-9", "-vv"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Lines err = LinesOf(run.err);
    EXPECT_EQ(CallsOf(err, CallOfTextLine), (Lines{"InitGBPMode 0", "GetNVMFileSize 18-9 12000",
                                                   "ReadNVMFile 18-9 128", "EndGBPMode 0"}));
    EXPECT_NE(run.err.find(" command \"refresh\" begins\n"), std::string::npos) << run.err;
}

} // namespace
