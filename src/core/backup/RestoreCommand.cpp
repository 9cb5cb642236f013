/*
 * Restores slots from a backup folder to the phone. RestorePhone drives the process: PlanRestore
 * loads the backup and picks the entries to write, and CompareWithPhone sets aside those the phone
 * already holds byte for byte. After the user confirms, WriteAndCheck writes and checks each
 * remaining slot, and Report sums up the RestoreOutcome. Slots the manifest records as absent are
 * never written or cleared.
 */
#include "backup/BackupCommands.h"

#include "appstate/InterruptHold.h"
#include "appstate/RecoveryStore.h"
#include "backup/BackupFolder.h"
#include "backup/BackupTexts.h"
#include "common/AppError.h"
#include "common/SlotConstants.h"
#include "phonelink/WrittenSlotCheck.h"
#include "transfer/SlotContentRead.h"
#include "transfer/SlotTransfer.h"

#include <algorithm>
#include <array>

namespace {

// The upload's failure text, first line and advice.
std::pair<std::string, std::string> UploadFailureLines() {
    // Splits at the first newline; without one, the whole text is the failure line and the advice
    // is empty.
    const std::string text = kUploadFailedText;
    const size_t end = text.find('\n');
    return {text.substr(0, end), end == std::string::npos ? std::string() : text.substr(end + 1)};
}

// With no list given, every slot is named.
bool Names(const std::optional<std::vector<SlotAddress>>& only, SlotAddress slot) {
    return !only || std::find(only->begin(), only->end(), slot) != only->end();
}

// Writes the bytes in one session and checks them in a second. False when the
// check fails; nullopt when a session could not be opened (reported).
std::optional<bool> WriteAndCheck(CommandContext& ctx, const RestoreStep& step) {
    // The hold lasts for the whole write and check, across both sessions.
    const InterruptHold hold;
    bool answeredFailure = false;
    {
        auto session = OpenSessionOrReport(ctx);
        if (!session)
            return std::nullopt;
        // A negative answer is remembered but does not stop the check; the slot then counts as
        // failed whatever the phone holds.
        answeredFailure = session->write(step.slot.section, step.slot.file, step.bytes) < 0;
    }
    // The check runs in a fresh session, opened after the writing session has ended with its
    // block.
    auto session = OpenSessionOrReport(ctx);
    if (!session)
        return std::nullopt;
    // The size is passed on as the phone answers it; SlotHoldsWritten judges it together with the
    // bytes and the verifyWrites setting.
    const int32_t size = session->size(step.slot.section, step.slot.file);
    const bool holds = SlotHoldsWritten(*session, step.slot.section, step.slot.file, size,
                                        step.bytes, ctx.state.verifyWrites) &&
                       !answeredFailure;
    // DropRecordsHeldBy is called only when the check ran with verifyWrites on and passed.
    if (holds && ctx.state.verifyWrites)
        DropRecordsHeldBy(step.slot, ctx.state.portNumber(), step.bytes);
    return holds;
}

// " 3 slots unchanged.", or nothing when every slot was written.
std::string UnchangedText(const RestoreOutcome& outcome) {
    // Empty when no slot was set aside as unchanged, so the message then ends at the folder name.
    if (outcome.unchanged.empty())
        return {};
    return " " + SlotCount(outcome.unchanged.size()) + " unchanged.";
}

// Gives one of two messages. When every planned slot was verified, it shows success with the
// plan's byte total. Otherwise it shows an error that lists each failed slot, the count of slots
// not attempted, and the advice once.
void Report(CommandContext& ctx, const std::string& dir, const std::vector<RestoreStep>& plan,
            const RestoreOutcome& outcome) {
    if (outcome.verified == outcome.planned) {
        int64_t bytes = 0;
        for (const RestoreStep& step : plan)
            bytes += static_cast<int64_t>(step.bytes.size());
        ctx.ui.setStatus("Restored!");
        ctx.ui.showMessage("Restored " + SlotCount(static_cast<size_t>(outcome.planned)) + " (" +
                               std::to_string(bytes) + " bytes) from " + dir + "." +
                               UnchangedText(outcome),
                           MessageKind::Information);
        return;
    }
    const auto [failure, advice] = UploadFailureLines();
    std::string text = "Restored " + std::to_string(outcome.verified) + " of " +
                       SlotCount(static_cast<size_t>(outcome.planned)) + " from " + dir + "." +
                       UnchangedText(outcome);
    for (SlotAddress slot : outcome.failed)
        text += "\n" + SlotText(slot.section, slot.file) + ": " + failure;
    // Slots that are neither verified nor failed were not attempted, because the loop stopped when
    // a session could not be opened: planned 5, verified 2 and failed 1 gives 2 not written.
    const int unwritten =
        outcome.planned - outcome.verified - static_cast<int>(outcome.failed.size());
    if (unwritten > 0)
        text += "\n" + SlotCount(static_cast<size_t>(unwritten)) + " not written.";
    // The advice follows only when at least one write failed, not when slots were merely left
    // unwritten.
    if (!outcome.failed.empty() && !advice.empty())
        text += "\n" + advice;
    ctx.ui.setStatus("Upload error!");
    ctx.ui.showMessage(text, MessageKind::Error);
}

} // namespace

// Every slot in `only` must be in the manifest, either present or recorded as absent, or an
// AppError names the first unknown one. A slot recorded as absent passes that check but yields no
// step, so asking only for an absent 17-19 plans nothing.
std::vector<RestoreStep> PlanRestore(const std::string& dir,
                                     const std::optional<std::vector<SlotAddress>>& only) {
    LoadedBackup backup = LoadBackup(dir);
    const BackupManifest& manifest = backup.manifest;
    if (only) {
        for (SlotAddress slot : *only) {
            const bool present = std::any_of(manifest.entries.begin(), manifest.entries.end(),
                                             [&](const BackupEntry& e) { return e.slot == slot; });
            const bool absent = std::find(manifest.absent.begin(), manifest.absent.end(), slot) !=
                                manifest.absent.end();
            if (!present && !absent)
                throw AppError::message("The backup in " + dir + " holds no slot " +
                                        SlotText(slot.section, slot.file));
        }
    }
    std::vector<RestoreStep> plan;
    for (size_t i = 0; i < manifest.entries.size(); ++i) {
        // contents[i] is moved out of the local backup, which is not used after this loop.
        if (Names(only, manifest.entries[i].slot))
            plan.push_back({manifest.entries[i].slot, std::move(backup.contents[i])});
    }
    return plan;
}

// Takes the plan by value and moves each step either into writes or, as its slot, into unchanged.
std::optional<RestoreComparison> CompareWithPhone(CommandContext& ctx,
                                                  std::vector<RestoreStep> plan) {
    RequireEntryPoints(ctx.link, std::array{LinkCall::Size, LinkCall::Read});
    RestoreComparison comparison;
    auto session = OpenSessionOrReport(ctx);
    if (!session)
        return std::nullopt;
    const int total = static_cast<int>(plan.size());
    for (size_t i = 0; i < plan.size(); ++i) {
        RestoreStep& step = plan[i];
        ctx.ui.setStatus(ProgressText("Comparing", step.slot));
        const auto size = AskSlotSize(*session, step.slot);
        // A slot the phone reports absent never counts as the same size, so it is always written.
        const bool sameSize = size && static_cast<size_t>(*size) == step.bytes.size();
        // An empty slot needs no read to be compared.
        if (sameSize && (step.bytes.empty() ||
                         ReadSlotContent(*session, step.slot, size, kBigSlotLimit) == step.bytes))
            comparison.unchanged.push_back(step.slot);
        else
            comparison.writes.push_back(std::move(step));
        ctx.ui.showProgress(static_cast<int>(i) + 1, total);
    }
    return comparison;
}

std::optional<RestoreOutcome> RestorePhone(CommandContext& ctx, const std::string& dir,
                                           const std::optional<std::vector<SlotAddress>>& only) {
    RequireEntryPoints(ctx.link, std::array{LinkCall::Write, LinkCall::Size, LinkCall::Read});
    ctx.state.slotMenuEnabled = false;
    ctx.ui.setStatus("Checking data...");
    // LoadBackup inside PlanRestore throws on a damaged backup, before any session is opened.
    std::vector<RestoreStep> checked = PlanRestore(dir, only);
    if (checked.empty()) {
        ctx.ui.showMessage("The backup in " + dir + " holds no slot to write.",
                           MessageKind::Information);
        ctx.state.slotMenuEnabled = true;
        return std::nullopt;
    }
    // When no session opens, the failure is reported inside and the command ends without writing.
    auto comparison = CompareWithPhone(ctx, std::move(checked));
    if (!comparison)
        return std::nullopt;
    const std::vector<RestoreStep>& plan = comparison->writes;
    // Every chosen slot already matched, so nothing is written and no confirmation is asked.
    if (plan.empty()) {
        ctx.ui.setStatus("Restored!");
        ctx.ui.showMessage("The phone already holds the backup in " + dir + ": " +
                               SlotCount(comparison->unchanged.size()) + " unchanged.",
                           MessageKind::Information);
        ctx.state.slotMenuEnabled = true;
        return std::nullopt;
    }
    // The count asked about covers only the slots that differ.
    if (!ctx.ui.confirm("Restore " + SlotCount(plan.size()) + " from " + dir +
                        "? What the phone holds in them now will be replaced.")) {
        ctx.state.slotMenuEnabled = true;
        return std::nullopt;
    }

    RestoreOutcome outcome;
    outcome.planned = static_cast<int>(plan.size());
    outcome.unchanged = comparison->unchanged;
    const int total = static_cast<int>(plan.size());
    for (size_t i = 0; i < plan.size(); ++i) {
        ctx.ui.setStatus(ProgressText("Restoring", plan[i].slot));
        const auto verified = WriteAndCheck(ctx, plan[i]);
        // A session that could not be opened ends the restore; the remaining slots stay
        // unattempted and get no progress step.
        if (!verified)
            break;
        if (*verified)
            ++outcome.verified;
        else
            outcome.failed.push_back(plan[i].slot);
        ctx.ui.showProgress(static_cast<int>(i) + 1, total);
    }
    // Report gets only the differing slots, so its byte total leaves out the unchanged ones.
    Report(ctx, dir, plan, outcome);
    ctx.state.slotMenuEnabled = true;
    return outcome;
}
