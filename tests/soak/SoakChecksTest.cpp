// The soak's checks themselves: each fault they exist for is seen, and what
// a sound manager may leave behind is not taken for one.
#include "SoakChecks.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

// The three contents differ in both length and bytes (4, 5 and 2 bytes), so a slot holding one of
// them can never equal another.
const Bytes kOld{1, 2, 3, 4};
const Bytes kNew{9, 8, 7, 6, 5};
const Bytes kOther{5, 5};

// Flips every bit of each byte, so 9 becomes 246 and 1 becomes 254; the cases pair it with a fault
// that answers a write of 18-9 with other bytes, and also without one to show the difference.
Bytes Inverse(Bytes bytes) {
    for (auto& b : bytes)
        b = static_cast<uint8_t>(~b);
    return bytes;
}

// One row of the write table: a step on slot 18-9, with 18-10 as a bystander that must keep kOld
// unless a row sets otherwise.
struct WriteCase {
    const char* name;
    StepKind kind;
    int status;                 // of the run; -1 with signal SIGKILL: stopped by the step
    std::optional<Bytes> after; // the target slot 18-9 after the run
    std::optional<Bytes> other; // 18-10 after the run (kOld before)
    bool recordKeepsOld;        // a recovery record holds kOld afterwards
    std::vector<std::string> faults;
    const char* expected; // the check that fails, or "" for none
};

// Reduces findings to their check names, keeping order and duplicates, so a test can compare them
// with the names it expects.
std::vector<std::string> Checks(const std::vector<Finding>& found) {
    std::vector<std::string> names;
    for (const Finding& finding : found)
        names.push_back(finding.check);
    return names;
}

// Every row starts from both slots holding kOld, and its fault-free reference leaves 18-9 with
// kNew and 18-10 untouched; only the row's run, faults and resulting slots vary.
TEST(SoakChecks, WritesAreExactOnSuccessAndOldOrNewOtherwise) {
    const std::vector<WriteCase> cases{
        {"success with the new bytes", StepKind::Upload, 0, kNew, kOld, false, {}, ""},
        {"success with other bytes",
         StepKind::Upload,
         0,
         kOther,
         kOld,
         false,
         {},
         "success-is-exact"},
        {"success leaving the old bytes",
         StepKind::Upload,
         0,
         kOld,
         kOld,
         false,
         {},
         "success-is-exact"},
        {"failure leaving the old bytes", StepKind::Upload, 1, kOld, kOld, false, {}, ""},
        {"failure leaving the new bytes", StepKind::Upload, 1, kNew, kOld, false, {}, ""},
        {"failure leaving other bytes", StepKind::Upload, 1, kOther, kOld, false, {}, "old-or-new"},
        {"kill leaving the slot absent",
         StepKind::Upload,
         -1,
         std::nullopt,
         kOld,
         false,
         {},
         "old-or-new"},
        {"failure touching another slot",
         StepKind::Upload,
         1,
         kOld,
         kOther,
         false,
         {},
         "old-or-new"},
        {"garbling link, failure reported",
         StepKind::Upload,
         1,
         Inverse(kNew),
         kOld,
         false,
         {"WriteNVMFile 18-9#1 = other-bytes"},
         ""},
        {"garbling link, success reported",
         StepKind::Upload,
         0,
         Inverse(kNew),
         kOld,
         false,
         {"WriteNVMFile 18-9#1 = other-bytes"},
         "success-is-exact"},
        {"inverted bytes without a garbling link",
         StepKind::Upload,
         1,
         Inverse(kNew),
         kOld,
         false,
         {},
         "old-or-new"},
        {"slot answered absent, success leaving the old bytes",
         StepKind::Upload,
         0,
         kOld,
         kOld,
         false,
         {"GetNVMFileSize 18-9 = -153"},
         ""},
        {"slot answered absent, success leaving other bytes",
         StepKind::Upload,
         0,
         kOther,
         kOld,
         false,
         {"GetNVMFileSize 18-9 = -153"},
         "old-or-new"},
        {"slot answered empty, the write failed, success claimed",
         StepKind::Upload,
         0,
         kOld,
         kOld,
         false,
         {"GetNVMFileSize 18-9 = -5", "WriteNVMFile 18-9 = -1"},
         "success-is-exact"},
        {"conversion killed after the erase, original kept",
         StepKind::Convert,
         -1,
         std::nullopt,
         kOld,
         true,
         {},
         ""},
        {"conversion killed after the erase, original lost",
         StepKind::Convert,
         -1,
         std::nullopt,
         kOld,
         false,
         {},
         "old-or-new"},
        {"exit status other than 0 or 1",
         StepKind::Upload,
         3,
         kOld,
         kOld,
         false,
         {},
         "exit-status"},
    };
    // One sandbox serves every row, since the phone's contents reach CheckStep through the states
    // built below.
    CliSandbox box;
    for (const WriteCase& c : cases) {
        Step step;
        step.kind = c.kind;
        step.slot = "18-9";
        step.faults = c.faults;
        // Only an upload carries intended bytes, so the convert rows leave step.intended unset.
        if (c.kind == StepKind::Upload)
            step.intended = kNew;
        SandboxState before;
        before.slots = {{"18-9", kOld}, {"18-10", kOld}};
        SandboxState after;
        if (c.after)
            after.slots["18-9"] = *c.after;
        if (c.other)
            after.slots["18-10"] = *c.other;
        // A record named for 18-9 holding kOld lets a killed conversion that left the slot absent
        // still count as keeping the old bytes; without it the same row fails old-or-new.
        if (c.recordKeepsOld)
            after.records["18-9.bin"] = kOld;
        SandboxState referenceAfter;
        referenceAfter.slots = {{"18-9", kNew}, {"18-10", kOld}};
        CliRun run;
        CliRun reference;
        reference.status = 0;
        // A status of -1 in a row means the step's own kill: the run reports -1 with SIGKILL, and
        // the stop kind is set so the kill belongs to the step.
        const bool stopped = c.status == -1;
        run.status = stopped ? -1 : c.status;
        run.signal = stopped ? SIGKILL : 0;
        // A plain failure, status 3 included, gets a message on stderr, so that stderr-on-failure
        // never fires alongside the row's expected check.
        run.err = c.status == 0 || stopped ? "" : "ERROR: something";
        step.stop.kind = stopped ? StepStop::Kind::AfterDelay : StepStop::Kind::None;
        // sessionOpened is true, and no work file or backup folder is involved, so only the slot
        // checks apply.
        const StepOutcome outcome{
            step, run, stopped, true, before, after, &reference, &referenceAfter, {}, {}, false};
        const auto found = Checks(CheckStep(outcome, box));
        // An empty expected name means no check may fail; found.front() is streamed only when the
        // expectation fails, which is exactly when found is non-empty.
        if (*c.expected == '\0')
            EXPECT_TRUE(found.empty()) << c.name << ": " << found.front();
        else
            EXPECT_NE(std::find(found.begin(), found.end(), c.expected), found.end()) << c.name;
    }
}

// A clear that exits 1 with nothing on stderr and leaves the slot unchanged must fail that one
// check and no other.
TEST(SoakChecks, AFailureMustSaySomethingOnStderr) {
    CliSandbox box;
    Step step;
    step.kind = StepKind::Clear;
    step.slot = "18-9";
    step.intendedAbsent = true;
    SandboxState state;
    state.slots["18-9"] = kOld;
    CliRun run;
    run.status = 1;
    // The run and the state also serve as their own reference, so the run is the fault-free result
    // and only the stderr rule can object.
    const StepOutcome outcome{step, run, false, true, state, state, &run, &state, {}, {}, false};
    EXPECT_EQ(Checks(CheckStep(outcome, box)), std::vector<std::string>{"stderr-on-failure"});
}

// Empty and absent both hold nothing, unless the phone answered the erase
// or write itself with a failure, which the manager must believe.
TEST(SoakChecks, AnEmptySlotAndAnAbsentOneHoldTheSameUnlessTheWriteFailed) {
    CliSandbox box;
    Step clear;
    clear.kind = StepKind::Clear;
    clear.slot = "18-9";
    clear.intendedAbsent = true;
    SandboxState before;
    before.slots["18-9"] = kOld;
    SandboxState absent;
    SandboxState empty;
    empty.slots["18-9"] = Bytes{};
    CliRun run;
    run.status = 0;
    // After a reported success, an absent slot and an empty one both pass for a clear.
    for (const SandboxState* after : {&absent, &empty}) {
        const StepOutcome outcome{clear, run,     false, true, before, *after,
                                  &run,  &absent, {},    {},   false};
        EXPECT_TRUE(CheckStep(outcome, box).empty());
    }
    // A clear that claims success while the slot still holds kOld must fail on exactness.
    const StepOutcome kept{clear, run, false, true, before, before, &run, &absent, {}, {}, false};
    EXPECT_EQ(Checks(CheckStep(kept, box)).front(), "success-is-exact");

    Step upload;
    upload.kind = StepKind::Upload;
    upload.slot = "18-9";
    // Uploading empty bytes to an absent slot that stays absent passes, because the empty
    // reference and the absent result count as the same.
    upload.intended = Bytes{};
    const StepOutcome stillAbsent{upload, run,    false, true, absent, absent,
                                  &run,   &empty, {},    {},   false};
    EXPECT_TRUE(CheckStep(stillAbsent, box).empty());
    // Once the phone answers the write itself with -7, the same absent result after a claimed
    // success must fail, since that failure has to be believed.
    upload.faults = {"WriteNVMFile 18-9 = -7"};
    const StepOutcome failedWrite{upload, run,    false, true, absent, absent,
                                  &run,   &empty, {},    {},   false};
    EXPECT_EQ(Checks(CheckStep(failedWrite, box)).front(), "success-is-exact");
}

// The slot starts with kNew and a record keeping kOld; neither after-state has the record, so its
// removal passes only when the slot holds the record's bytes again.
TEST(SoakChecks, ARecoveryRecordGoesOnlyWhenItsSlotHoldsItsBytes) {
    CliSandbox box;
    Step step;
    step.kind = StepKind::Upload;
    step.slot = "18-9";
    SandboxState before;
    before.slots["18-9"] = kNew;
    before.records["COM1-18-9-20261213T101500Z.bin"] = kOld;
    SandboxState restored;
    restored.slots["18-9"] = kOld;
    SandboxState overwritten;
    overwritten.slots["18-9"] = kOther;
    CliRun run;
    run.status = 0;
    const StepOutcome back{step, run,       false, true, before, restored,
                           &run, &restored, {},    {},   false};
    EXPECT_TRUE(CheckStep(back, box).empty());
    const StepOutcome lost{step, run,          false, true, before, overwritten,
                           &run, &overwritten, {},    {},   false};
    EXPECT_EQ(Checks(CheckStep(lost, box)), std::vector<std::string>{"record-lost"});
}

// Download and diff are not writes, so they get no reference run and pass null for both reference
// fields.
TEST(SoakChecks, DownloadsAndDiffAnswersMustEqualThePhone) {
    CliSandbox box;
    SandboxState phone;
    phone.slots = {{"18-9", kNew}, {"18-10", kOld}};
    CliRun run;
    run.status = 0;

    Step download;
    download.kind = StepKind::Download;
    download.slot = "18-9";
    download.file = "down.bin";
    // The downloaded file holds kOld while the phone holds kNew; rewriting it with kNew makes the
    // same outcome pass, so the file is judged as it is in the sandbox when the check runs.
    WriteBytes(box.work() / "down.bin", kOld);
    const StepOutcome wrong{download, run,     false, true, phone, phone,
                            nullptr,  nullptr, {},    {},   false};
    EXPECT_EQ(Checks(CheckStep(wrong, box)), std::vector<std::string>{"download-equals-phone"});
    WriteBytes(box.work() / "down.bin", kNew);
    EXPECT_TRUE(CheckStep(wrong, box).empty());

    Step diff;
    diff.kind = StepKind::Diff;
    diff.dir = "bk";
    // In the backup folder, 18-9.bin equals the phone's kNew and 18-10.bin differs from its kOld,
    // so a truthful diff reports same and differs and exits 1.
    WriteBytes(box.work() / "bk" / "18-9.bin", kNew);
    WriteBytes(box.work() / "bk" / "18-10.bin", kNew);
    CliRun differs;
    differs.status = 1;
    differs.out = R"([{"slot":"18-9","state":"same"},{"slot":"18-10","state":"differs"}])";
    const StepOutcome truthful{diff,    differs, false, true, phone, phone,
                               nullptr, nullptr, {},    {},   false};
    EXPECT_TRUE(CheckStep(truthful, box).empty());
    // Claiming both slots are the same, with exit 0, must fail diff-truth.
    CliRun lies = differs;
    lies.status = 0;
    lies.out = R"([{"slot":"18-9","state":"same"},{"slot":"18-10","state":"same"}])";
    const StepOutcome untruthful{diff,    lies,    false, true, phone, phone,
                                 nullptr, nullptr, {},    {},   false};
    EXPECT_EQ(Checks(CheckStep(untruthful, box)), std::vector<std::string>{"diff-truth"});
    // The phone made to answer 18-10 as absent: diff must believe it.
    diff.faults = {"GetNVMFileSize 18-10 = -153"};
    // With 18-10 answered as absent, reporting it missing is accepted even though the phone's file
    // holds kOld.
    CliRun believed = differs;
    believed.out = R"([{"slot":"18-9","state":"same"},{"slot":"18-10","state":"missing"}])";
    const StepOutcome hidden{diff,    believed, false, true, phone, phone,
                             nullptr, nullptr,  {},    {},   false};
    EXPECT_TRUE(CheckStep(hidden, box).empty());
}

} // namespace
