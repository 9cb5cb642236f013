// The trace of the phone link: every call passes through unchanged and is
// written with its arguments, answer and the head of the bytes it moved; each
// command gets a line as it begins and one, with its last message, as it ends.
#include "phonelink/PhoneTrace.h"
#include "appstate/Command.h"
#include "appstate/TracedUi.h"
#include "common/AppError.h"
#include "phonelink/TracedPhoneLink.h"
#include "tests/support/FakePhone.h"
#include "tests/support/ScriptedUi.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <numeric>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace {

using Lines = std::vector<std::string>;

// A trace written into a string.
struct CapturedTrace {
    // The writer appends each piece to text and accepts it; text is declared before trace, so it
    // is constructed before the trace that writes into it.
    explicit CapturedTrace(TraceFormat format)
        : trace(format, [this](std::string_view piece) {
              text += piece;
              return true;
          }) {}
    std::string text;
    PhoneTrace trace;

    // getline drops the empty part after a final newline, so "a\nb\n" gives two lines, not three.
    Lines lines() const {
        Lines lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // The text lines without the times, which differ from run to run.
    Lines timeless() const {
        // A line "12.345 EndGBPMode() = 0  0.812 ms" becomes "EndGBPMode() = 0  ms": the leading
        // seconds go and the duration keeps only its unit.
        static const std::regex time(R"(^\d+\.\d{3} )");
        static const std::regex took(R"(  \d+\.\d{3} ms)");
        Lines result;
        for (const std::string& line : lines())
            result.push_back(std::regex_replace(std::regex_replace(line, time, ""), took, "  ms"));
        return result;
    }
};

// The values count up from 0 and wrap after 255; Counting(20) gives 00 through 13 hex.
std::vector<uint8_t> Counting(size_t count) {
    std::vector<uint8_t> bytes(count);
    std::iota(bytes.begin(), bytes.end(), uint8_t{0});
    return bytes;
}

// One session that makes each of the six calls once.
void EveryCall(const PhoneLink& link) {
    // The last read asks for 18-11, where the test phones hold no file, which is why the expected
    // answer there is -153 with an empty head.
    std::vector<uint8_t> buffer(128);
    const std::vector<uint8_t> written = Counting(20);
    link.InitGBPMode(2);
    link.GetNVMFileSize(18, 9);
    link.ReadNVMFile(18, 9, buffer.data(), 128);
    // Twenty counting bytes go to 18-10; the head shows only their first sixteen.
    link.WriteNVMFile(18, 10, written.data(), 20);
    link.ClearNVMFile(2, 17);
    link.ReadNVMFile(18, 11, buffer.data(), 64);
    link.EndGBPMode();
}

TEST(PhoneTrace, TextLinesGiveEachCallItsArgumentsAnswerAndHead) {
    FakePhone phone;
    phone.setFile(18, 9, Counting(40));
    CapturedTrace captured(TraceFormat::Text);
    EveryCall(TracedPhoneLink(phone.link(), captured.trace));

    // The head is at most the first 16 bytes in hex: the 40-byte read and the 20-byte write both
    // show 00 through 0f, while the failed read shows "0 bytes " and nothing after it.
    EXPECT_EQ(captured.timeless(),
              (Lines{"InitGBPMode(port 2) = 0  ms", "GetNVMFileSize(18, 9) = 40  ms",
                     "ReadNVMFile(18, 9, cap 128) = 40  ms  40 bytes "
                     "000102030405060708090a0b0c0d0e0f",
                     "WriteNVMFile(18, 10, len 20) = 20  ms  20 bytes "
                     "000102030405060708090a0b0c0d0e0f",
                     "ClearNVMFile(2, 17) = 0  ms",
                     "ReadNVMFile(18, 11, cap 64) = -153  ms  0 bytes ", "EndGBPMode() = 0  ms"}));
    // Before the times are stripped, each line starts with seconds to three decimals and carries a
    // duration in ms.
    for (const std::string& line : captured.lines())
        EXPECT_TRUE(std::regex_search(line, std::regex(R"(^\d+\.\d{3} \w+\(.*  \d+\.\d{3} ms)")))
            << line;
}

TEST(PhoneTrace, JsonLinesHoldTheSameFieldsInTheirOrder) {
    FakePhone phone;
    phone.setFile(18, 9, Counting(40));
    CapturedTrace captured(TraceFormat::Json);
    EveryCall(TracedPhoneLink(phone.link(), captured.trace));

    Lines fields;
    for (const std::string& line : captured.lines()) {
        // ordered_json keeps the fields in the order they were written, so the dump compared below
        // also checks their order.
        auto object = nlohmann::ordered_json::parse(line);
        EXPECT_TRUE(object["t"].is_number() && object["ms"].is_number()) << line;
        object["t"] = 0;
        object["ms"] = 0;
        // Zeroing t and ms after checking they are numbers leaves only the fields that are the
        // same from run to run.
        fields.push_back(object.dump());
    }
    EXPECT_EQ(
        fields,
        (Lines{
            R"({"t":0,"fn":"InitGBPMode","port":2,"ret":0,"ms":0})",
            R"({"t":0,"fn":"GetNVMFileSize","section":18,"file":9,"ret":40,"ms":0})",
            R"({"t":0,"fn":"ReadNVMFile","section":18,"file":9,"cap":128,"ret":40,"ms":0,"head":"000102030405060708090a0b0c0d0e0f"})",
            R"({"t":0,"fn":"WriteNVMFile","section":18,"file":10,"len":20,"ret":20,"ms":0,"head":"000102030405060708090a0b0c0d0e0f"})",
            R"({"t":0,"fn":"ClearNVMFile","section":2,"file":17,"ret":0,"ms":0})",
            R"({"t":0,"fn":"ReadNVMFile","section":18,"file":11,"cap":64,"ret":-153,"ms":0,"head":""})",
            R"({"t":0,"fn":"EndGBPMode","ret":0,"ms":0})"}));
}

TEST(PhoneTrace, TheCallsAndWhatTheyReadAreTheSameWithoutTheTrace) {
    FakePhone plain;
    FakePhone traced;
    for (FakePhone* phone : {&plain, &traced}) {
        phone->setFile(18, 9, Counting(300));
        phone->claimedReadCounts[{18, 9}] = 999; // a library that overstates what it stored
    }
    CapturedTrace captured(TraceFormat::Text);
    const PhoneLink link = TracedPhoneLink(traced.link(), captured.trace);
    std::vector<uint8_t> plainBuffer(128);
    std::vector<uint8_t> tracedBuffer(128);
    // Equal answers from the plain and the traced read show that the trace passes the library's
    // answer through unchanged.
    EXPECT_EQ(plain.link().ReadNVMFile(18, 9, plainBuffer.data(), 128),
              link.ReadNVMFile(18, 9, tracedBuffer.data(), 128));
    EveryCall(plain.link());
    EveryCall(link);

    // Equal call logs show that the trace adds or drops no call and changes no argument.
    EXPECT_EQ(plain.calls, traced.calls);
    EXPECT_EQ(plainBuffer, tracedBuffer);
    EXPECT_EQ(plain.file(18, 10), traced.file(18, 10));
    // The head never reaches past the buffer the call was given.
    EXPECT_NE(captured.text.find("= 999  "), std::string::npos);
    EXPECT_NE(captured.text.find("  128 bytes 000102"), std::string::npos);
}

TEST(PhoneTrace, AnAbsentEntryPointStaysAbsent) {
    FakePhone phone;
    // The traced link must leave this entry point empty, so code that tests for it still finds it
    // missing.
    phone.removeEntryPoint("ClearNVMFile");
    CapturedTrace captured(TraceFormat::Text);
    const PhoneLink link = TracedPhoneLink(phone.link(), captured.trace);
    EXPECT_FALSE(link.ClearNVMFile);
    EXPECT_TRUE(link.WriteNVMFile);
}

TEST(PhoneTrace, ACallThatThrowsEndsItsLineAndTheErrorGoesOn) {
    PhoneLink throwing;
    // A link with only this entry point set, and that one throws.
    throwing.GetNVMFileSize = [](uint8_t, uint8_t) -> int32_t {
        throw std::runtime_error("link lost");
    };
    CapturedTrace captured(TraceFormat::Text);
    const PhoneLink link = TracedPhoneLink(throwing, captured.trace);
    EXPECT_THROW(link.GetNVMFileSize(18, 9), std::runtime_error);
    // The line ends with "threw" and the exception's text instead of an answer and a time, and the
    // exception still reaches the caller.
    EXPECT_EQ(captured.timeless(), (Lines{R"(GetNVMFileSize(18, 9) threw "link lost")"}));
}

TEST(PhoneTrace, NothingMoreIsWrittenAfterAPieceFailed) {
    FakePhone phone;
    std::string text;
    int pieces = 0;
    PhoneTrace trace(TraceFormat::Text, [&](std::string_view piece) {
        text += piece;
        // Once a piece is refused the trace stays failed and offers no more pieces, so the count
        // stops at 2 while all seven calls still reach the phone.
        return ++pieces != 2; // the end of the first call's line is refused
    });
    EveryCall(TracedPhoneLink(phone.link(), trace));
    EXPECT_TRUE(trace.failed());
    EXPECT_EQ(pieces, 2);
    EXPECT_EQ(phone.calls.size(), 7u);
}

// The command lines: the name, and the last message shown with its caption.
TEST(PhoneTrace, EachCommandIsBracketedByItsLinesWithItsLastMessage) {
    struct Case {
        std::string name;
        std::function<void(CommandContext&)> command;
        std::string end;
    };
    const std::vector<Case> cases = {
        {"quiet", [](CommandContext&) {}, R"(command "quiet" ends: no message)"},
        {"done",
         [](CommandContext& ctx) {
             ctx.ui.showMessage("first", MessageKind::Information);
             ctx.ui.showMessage("Update done!", MessageKind::Success);
         },
         R"(command "done" ends: message "Update done!", caption "OK!")"},
        {"refused", [](CommandContext&) { throw AppError::message("Can't Init GPB Mode"); },
         R"(command "refused" ends: message "Can't Init GPB Mode", caption "ERROR")"},
        {"broken", [](CommandContext&) { throw std::runtime_error("Out of memory"); },
         R"(command "broken" ends: message "Out of memory", caption "Adeduze")"},
    };
    for (const Case& c : cases) {
        FakePhone phone;
        AppState state;
        ScriptedUi scripted;
        CapturedTrace captured(TraceFormat::Text);
        // TracedUi passes each message on to the scripted UI and lets the trace learn the last
        // one, which the end line names.
        TracedUi ui(scripted, captured.trace);
        const PhoneLink link = TracedPhoneLink(phone.link(), captured.trace);
        // Giving the context the trace lets RunCommand write the begin and end lines.
        CommandContext ctx{state, link, ui, &captured.trace};
        RunCommand(
            ctx,
            [&] {
                // The returned session is not kept, so both the Init and End lines come before
                // anything the command does.
                PhoneSession::open(ctx.link, 1);
                c.command(ctx);
            },
            c.name);
        EXPECT_EQ(captured.timeless(),
                  (Lines{"command \"" + c.name + "\" begins", "InitGBPMode(port 1) = 0  ms",
                         "EndGBPMode() = 0  ms", c.end}))
            << c.name;
    }
}

TEST(PhoneTrace, AnIgnoredCommandWritesNoLine) {
    FakePhone phone;
    AppState state;
    ScriptedUi ui;
    CapturedTrace captured(TraceFormat::Text);
    CommandContext ctx{state, phone.link(), ui, &captured.trace};
    // With a command marked as running, RunCommand refuses the new one, and a refused command
    // writes neither a begin nor an end line.
    state.commandRunning = true;
    EXPECT_FALSE(RunCommand(
        ctx, [] {}, "second"));
    EXPECT_EQ(captured.text, "");
}

} // namespace
