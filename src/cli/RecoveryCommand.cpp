/*
 * Carries out the recovery command. With no step it lists the recovery records, either as one JSON
 * array or as one text line per record. With a step it either forgets the named record or writes
 * its copy back, and both run inside RunCommand, so an AppError from Named or Restore is shown as
 * a message and the shared command flags are reset. The notice flag is set before anything runs,
 * so RunCommand does not announce the records as well.
 */
#include "cli/CliHandlers.h"

#include "appstate/RecoveryStore.h"
#include "cli/SlotRowOutput.h"
#include "common/AppError.h"
#include "common/PrintableName.h"
#include "transfer/SlotTransfer.h"

#include <ostream>

namespace {

using Json = nlohmann::ordered_json;

// A damaged entry carries only its file, record and reason; content is dereferenced only when
// damage is empty.
Json EntryJson(const RecoveryEntry& entry) {
    Json item{{"file", entry.copy}, {"record", entry.record}};
    if (!entry.damage.empty()) {
        item["damaged"] = true;
        item["reason"] = entry.damage;
        return item;
    }
    const RecoveryRecord& record = *entry.content;
    item["slot"] = SlotText(record.slot.section, record.slot.file);
    item["port"] = record.port;
    item["time"] = record.time;
    item["length"] = record.length;
    item["sha256"] = record.sha256;
    item["damaged"] = false;
    return item;
}

// A damaged entry is shown with its reason instead of the slot fields, since those come from
// content.
std::string EntryText(const RecoveryEntry& entry) {
    if (!entry.damage.empty())
        return PrintableName(entry.copy) + "  damaged: " + PrintableName(entry.damage);
    const RecoveryRecord& record = *entry.content;
    return PrintableName(entry.copy) + "  " + SlotText(record.slot.section, record.slot.file) +
           "  COM" + std::to_string(record.port) + "  " + record.time + "  " +
           std::to_string(record.length) + " bytes";
}

void List(CliContext& run) {
    const std::vector<RecoveryEntry> entries = RecoveryRecords();
    if (run.options.json) {
        Json array = Json::array();
        for (const RecoveryEntry& entry : entries)
            array.push_back(EntryJson(entry));
        run.out << JsonArrayText(array);
        return;
    }
    for (const RecoveryEntry& entry : entries)
        run.out << EntryText(entry) << '\n';
}

// An unknown name throws here, so forget and restore both stop with the message before touching
// anything.
RecoveryEntry Named(const std::string& file) {
    const auto entry = FindRecoveryRecord(file);
    if (!entry)
        throw AppError::message("There is no recovery record " + file + ".");
    return *entry;
}

// The copy goes back into the slot and port it came from, checked byte for
// byte whatever the settings say: it may be the only copy there is. The
// verified write removes the record.
void Restore(CliContext& run, const std::string& file) {
    const RecoveryEntry entry = Named(file);
    const auto bytes = RecoveryCopyBytes(entry);
    // Either way nothing reaches the phone. The reason is the record's own damage text when it has
    // one, and otherwise that the copy no longer matches.
    if (!bytes)
        throw AppError::message(
            "The recovery record " + PrintableName(entry.name) + " is damaged: " +
            PrintableName(entry.damage.empty() ? "its copy changed" : entry.damage) +
            "; nothing was written.");
    const SlotAddress slot = entry.content->slot;
    // The record's port is 1-based and portIndex is 0-based: port 3 gives index 2, which
    // portNumber turns back into 3.
    run.state.portIndex = entry.content->port - 1;
    run.state.verifyWrites = true;
    // The selected grid row follows the slot being written, found through the configured ranges.
    run.state.currentRow = RowForSlot(run.state.ranges, slot.section, slot.file);
    WriteAndVerify(run.ctx, slot, *bytes, kUploadFailedText);
}

} // namespace

void RecoveryCommand(CliContext& run) {
    // The command is about the records: they are not announced first.
    run.state.recoveryNoticeShown = true;
    const CliOptions& options = run.options;
    if (!options.recoveryStep) {
        List(run);
        return;
    }
    const std::string file = *options.recoveryFile;
    // Any step other than "forget" is taken as a restore; with a step given, recoveryFile is
    // expected to be set.
    if (*options.recoveryStep == "forget")
        RunCommand(run.ctx, [&] { DropRecoveryRecord(Named(file).name); });
    else
        RunCommand(run.ctx, [&] { Restore(run, file); });
}
