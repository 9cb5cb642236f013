/*
 * Tests the bracket around phone work: a session that opens is ended exactly once, one that fails
 * to open is never ended and is reported, and entry points the library lacks are never called.
 * RunCommand turns any exception from a command into a single UI event, ends any open session
 * first, enables the slot menu again, clears the running flag and ends the progress. A command
 * started while another runs is ignored without touching the running one. Read answers larger than
 * the buffer are cut to its size.
 */
#include "appstate/Command.h"
#include "common/AppError.h"
#include "phonelink/PhoneSession.h"
#include "tests/support/FakePhone.h"
#include "tests/support/ScriptedUi.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <new>
#include <stdexcept>

namespace {

using Calls = std::vector<std::string>;

TEST(SessionBracket, EndsExactlyOnceAfterASuccessfulOpen) {
    FakePhone phone;
    {
        auto session = PhoneSession::open(phone.link(), 2);
        ASSERT_TRUE(session);
        session->end();
    }
    EXPECT_EQ(phone.calls, (Calls{"InitGBPMode(2)", "EndGBPMode()"}));
}

TEST(SessionBracket, NeverEndsAFailedOpen) {
    FakePhone phone;
    // An Init answer of -1 makes open return nothing, and no EndGBPMode follows.
    phone.initResults = {-1};
    EXPECT_FALSE(PhoneSession::open(phone.link(), 1));
    EXPECT_EQ(phone.calls, (Calls{"InitGBPMode(1)"}));
}

TEST(SessionBracket, AnErrorInsideACommandClosesTheSessionBeforeItIsShown) {
    FakePhone phone;
    phone.setFile(18, 9, {1, 2, 3});
    AppState state;
    ScriptedUi ui;
    CommandContext ctx{state, phone.link(), ui};
    bool ran = RunCommand(ctx, [&] {
        auto session = OpenSessionOrReport(ctx);
        ASSERT_TRUE(session);
        session->size(18, 9);
        // An AppError made with standard shows as an "error:" event, unlike an AppError made with
        // message, which shows as "message:ERROR:".
        throw AppError::standard("'x' is not a valid integer value");
    });
    EXPECT_FALSE(ran);
    EXPECT_EQ(phone.calls, (Calls{"InitGBPMode(1)", "GetNVMFileSize(18,9)", "EndGBPMode()"}));
    EXPECT_EQ(phone.openSessions(), 0);
    EXPECT_EQ(ui.events, (Calls{"error:'x' is not a valid integer value"}));
    EXPECT_TRUE(state.slotMenuEnabled);
    EXPECT_FALSE(state.commandRunning);
    EXPECT_EQ(ui.progress, (Calls{"end"}));
}

TEST(SessionBracket, AMissingEntryPointIsNeverCalled) {
    FakePhone phone;
    phone.removeEntryPoint("GetNVMFileSize");
    AppState state;
    ScriptedUi ui;
    CommandContext ctx{state, phone.link(), ui};
    RunCommand(ctx, [&] {
        auto session = OpenSessionOrReport(ctx);
        // With GetNVMFileSize missing, the size call is not made; the missing entry point is
        // reported as an error message and the session is still ended.
        session->size(18, 9);
    });
    EXPECT_EQ(phone.calls, (Calls{"InitGBPMode(1)", "EndGBPMode()"}));
    EXPECT_EQ(ui.eventsOf("message"), (Calls{"ERROR:" + MissingEntryPointText("GetNVMFileSize")}));
}

TEST(SessionBracket, AFailedOpenIsReported) {
    FakePhone phone;
    // A positive answer of 5 also fails the open, not only negative ones.
    phone.initResults = {5};
    AppState state;
    // The port passed to InitGBPMode is the index plus one: index 3 gives port 4, and the default
    // state gives port 1.
    state.portIndex = 3;
    ScriptedUi ui;
    CommandContext ctx{state, phone.link(), ui};
    EXPECT_FALSE(OpenSessionOrReport(ctx));
    EXPECT_EQ(phone.calls, (Calls{"InitGBPMode(4)"}));
    EXPECT_EQ(ui.events, (Calls{"message:ERROR:Can't Init GPB Mode"}));
    EXPECT_TRUE(state.slotMenuEnabled);
}

TEST(SessionBracket, ReadCountsAreClampedToTheCapacity) {
    FakePhone phone;
    // The fake answers 5000, and the session reports the buffer's 128 instead.
    phone.readResults[{18, 9}] = 5000;
    auto session = PhoneSession::open(phone.link(), 1);
    std::array<uint8_t, 128> buffer{};
    EXPECT_EQ(session->read(18, 9, buffer), 128);
}

// Whatever ends a command, the menu opens again and the next command runs.
TEST(RunCommand, AnyExceptionEndsTheCommandInTheErrorBox) {
    struct Case {
        const char* name;
        std::function<void()> fault;
        Calls events;
    };
    const Case cases[] = {
        {"out of memory", [] { throw std::bad_alloc(); }, {"error:std::bad_alloc"}},
        {"a library's error", [] { throw std::runtime_error("disk gone"); }, {"error:disk gone"}},
        {"an AppError", [] { throw AppError::message("Stop"); }, {"message:ERROR:Stop"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakePhone phone;
        AppState state;
        ScriptedUi ui;
        CommandContext ctx{state, phone.link(), ui};
        EXPECT_FALSE(RunCommand(ctx, [&] {
            // The command disables the menu itself, so the check below shows that RunCommand
            // enables it again whatever was thrown.
            state.slotMenuEnabled = false;
            auto session = OpenSessionOrReport(ctx);
            c.fault();
        }));
        EXPECT_EQ(ui.events, c.events);
        EXPECT_EQ(phone.openSessions(), 0);
        EXPECT_TRUE(state.slotMenuEnabled);
        EXPECT_FALSE(state.commandRunning);
        EXPECT_EQ(ui.progress, (Calls{"end"}));
        // A plain command afterwards runs, so nothing left by the failed one blocks the next.
        EXPECT_TRUE(RunCommand(ctx, [] {}));
    }
}

TEST(RunCommand, ASecondCommandWhileOneRunsIsIgnored) {
    FakePhone phone;
    AppState state;
    ScriptedUi ui;
    CommandContext ctx{state, phone.link(), ui};
    int inner = 0;
    // The inner call finds a command already running, returns false and never runs its body.
    RunCommand(ctx, [&] { EXPECT_FALSE(RunCommand(ctx, [&] { ++inner; })); });
    EXPECT_EQ(inner, 0);
    // The ignored command leaves the running one's progress alone.
    EXPECT_EQ(ui.progress, (Calls{"end"}));
    EXPECT_TRUE(RunCommand(ctx, [&] { ++inner; }));
    EXPECT_EQ(inner, 1);
}

} // namespace
