#include "SoakChecks.h"

#include <lzo/lzo1x.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace {

std::string Shown(const std::optional<Bytes>& bytes) {
    if (!bytes)
        return "absent";
    std::string text = std::to_string(bytes->size()) + " bytes";
    if (!bytes->empty()) {
        static const char* hex = "0123456789abcdef";
        text += " (";
        const size_t shown = bytes->size() <= 16 ? bytes->size() : 8;
        for (size_t i = 0; i < shown; ++i) {
            text += hex[(*bytes)[i] >> 4];
            text += hex[(*bytes)[i] & 15];
        }
        text += bytes->size() > shown ? "...)" : ")";
    }
    return text;
}

std::set<std::string> SlotNames(const StepOutcome& o) {
    std::set<std::string> names;
    for (const auto* state : {&o.before, &o.after, o.referenceAfter})
        if (state)
            for (const auto& [slot, bytes] : state->slots)
                names.insert(slot);
    return names;
}

bool Succeeded(const StepOutcome& o) {
    return !o.stopped && !o.run.hung && o.run.status == 0;
}

void CheckRun(const StepOutcome& o, std::vector<Finding>& found) {
    if (o.run.hung)
        found.push_back({"no-hang", "the run did not end within the bound of a step"});
    if (o.stopped || o.run.hung)
        return;
    if (o.run.status != 0 && o.run.status != 1)
        found.push_back(
            {"exit-status", "exit status " + std::to_string(o.run.status) +
                                (o.run.signal ? ", signal " + std::to_string(o.run.signal) : "")});
    const bool diffDiffers =
        o.step.kind == StepKind::Diff && o.run.status == 1 && !o.run.out.empty();
    if (o.run.status != 0 && o.run.err.empty() && !diffDiffers)
        found.push_back({"stderr-on-failure", "failed with nothing on standard error"});
}

// What a recovery record keeps for the slot, if any record holds `bytes`.
bool KeptInARecord(const SandboxState& state, const Bytes& bytes) {
    return std::any_of(state.records.begin(), state.records.end(),
                       [&](const auto& record) { return record.second == bytes; });
}

// The slots whose writes the phone garbles ("WriteNVMFile S-F = other-bytes"):
// a failed write may leave them holding every byte of the new content
// inverted, which the manager must then report as failed.
std::set<std::string> GarbledSlots(const Step& step) {
    static const std::regex garbling("WriteNVMFile ([0-9]+-[0-9]+)(#[0-9]+)? = other-bytes");
    std::set<std::string> slots;
    std::smatch match;
    for (const std::string& line : step.faults)
        if (std::regex_match(line, match, garbling))
            slots.insert(match[1].str());
    return slots;
}

std::optional<Bytes> Inverted(std::optional<Bytes> bytes) {
    if (bytes)
        for (auto& b : *bytes)
            b = static_cast<uint8_t>(~b);
    return bytes;
}

// The slots whose size the phone is made to answer as empty (-5) or absent
// (-153): answers a manager has to believe, so what it shows of those slots
// follows the phone's word, not its files.
std::set<std::string> HiddenSlots(const Step& step) {
    static const std::regex hiding("GetNVMFileSize ([0-9]+-[0-9]+)(#[0-9]+)? = (-5|-153)");
    std::set<std::string> slots;
    std::smatch match;
    for (const std::string& line : step.faults)
        if (std::regex_match(line, match, hiding))
            slots.insert(match[1].str());
    return slots;
}

// A write or erase of the slot made to answer a failure code: the manager
// must believe that answer, whatever the slot's size then claims.
bool FailedAnswerFor(const Step& step, const std::string& slot) {
    static const std::regex failing(
        "(WriteNVMFile|ClearNVMFile) ([0-9]+-[0-9]+)(#[0-9]+)? = -[0-9]+");
    std::smatch match;
    return std::any_of(step.faults.begin(), step.faults.end(), [&](const std::string& line) {
        return std::regex_match(line, match, failing) && match[2].str() == slot;
    });
}

// What a slot holds as the manager's scan takes it: a slot of no bytes and
// an absent slot both hold nothing, so clearing may leave the one and
// writing an empty file the other.
std::optional<Bytes> Held(std::optional<Bytes> bytes) {
    return bytes && bytes->empty() ? std::nullopt : bytes;
}

// A write: a success leaves the phone exactly as the fault-free run does
// and as the soak's own model says; anything else leaves every slot as it
// was or as that run made it.
void CheckWrite(const StepOutcome& o, std::vector<Finding>& found) {
    const bool ok = Succeeded(o);
    const bool referenceOk = o.reference && o.reference->status == 0;
    // Empty and absent are the same unless the phone answered the write or
    // erase with a failure: then the manager must have believed that answer.
    auto held = [&](const std::string& slot, const std::optional<Bytes>& bytes) {
        return FailedAnswerFor(o.step, slot) ? bytes : Held(bytes);
    };
    const auto intended = held(o.step.slot, o.step.intended);
    // The phone made to answer a slot as empty or absent while its writes
    // and erases claim success: the manager has to believe it, so a success
    // there can only be held to "old or new", and a failure not at all.
    const std::set<std::string> hidden = HiddenSlots(o.step);
    auto believed = [&](const std::string& slot) {
        return hidden.contains(slot) && !FailedAnswerFor(o.step, slot);
    };
    if (o.step.intended && referenceOk &&
        held(o.step.slot, o.referenceAfter->slot(o.step.slot)) != intended)
        found.push_back({"model", "the fault-free run leaves " + o.step.slot + " " +
                                      Shown(o.referenceAfter->slot(o.step.slot)) +
                                      ", the soak's model says " + Shown(o.step.intended)});
    // A fault may turn the phone's own failure answer into a success (an
    // erase of an absent slot answered 0): the manager believes it, and the
    // claim stands when every slot holds what the fault-free run left.
    const std::set<std::string> slots = SlotNames(o);
    const bool sameAsReference =
        o.referenceAfter && std::all_of(slots.begin(), slots.end(), [&](const std::string& slot) {
            return Held(o.after.slot(slot)) == Held(o.referenceAfter->slot(slot));
        });
    if (ok && o.reference && !referenceOk && !sameAsReference)
        found.push_back({"success-where-fault-free-fails",
                         "exit 0, while the fault-free run of the same command exits " +
                             std::to_string(o.reference->status) + ": " + o.reference->err});
    if (ok && o.step.intended && !believed(o.step.slot) &&
        held(o.step.slot, o.after.slot(o.step.slot)) != intended)
        found.push_back({"success-is-exact", "exit 0, but " + o.step.slot + " holds " +
                                                 Shown(o.after.slot(o.step.slot)) +
                                                 ", not the intended " + Shown(o.step.intended)});
    if (ok && o.step.intendedAbsent && !believed(o.step.slot) &&
        held(o.step.slot, o.after.slot(o.step.slot)))
        found.push_back({"success-is-exact", "exit 0, but " + o.step.slot + " still holds " +
                                                 Shown(o.after.slot(o.step.slot))});
    const std::set<std::string> garbled = GarbledSlots(o.step);
    for (const std::string& slot : SlotNames(o)) {
        const auto was = held(slot, o.before.slot(slot));
        const auto now = held(slot, o.after.slot(slot));
        const auto meant = o.referenceAfter ? held(slot, o.referenceAfter->slot(slot)) : was;
        if (believed(slot)) {
            if (ok && now != was && now != meant)
                found.push_back({"old-or-new", "exit 0, but " + slot + " holds " + Shown(now) +
                                                   ": neither its old " + Shown(was) +
                                                   " nor the fault-free run's " + Shown(meant)});
            continue;
        }
        if (ok && referenceOk) {
            if (now != meant)
                found.push_back(
                    {"success-is-exact", "exit 0, but " + slot + " holds " + Shown(now) +
                                             " where the fault-free run leaves " + Shown(meant)});
            continue;
        }
        if (now == was || now == meant)
            continue;
        if (garbled.contains(slot) && now && now == Inverted(meant))
            continue;
        // A conversion erases before it writes back: an absent slot is
        // allowed while a recovery record keeps what it held.
        if (o.step.kind == StepKind::Convert && slot == o.step.slot && !now && was &&
            KeptInARecord(o.after, *was))
            continue;
        found.push_back({"old-or-new", slot + " holds " + Shown(now) + ": neither its old " +
                                           Shown(was) + " nor the fault-free run's " +
                                           Shown(meant) +
                                           (o.step.kind == StepKind::Convert && !now
                                                ? ", and no recovery record keeps the old"
                                                : "")});
    }
}

// The container a --lzo upload writes holds, after its 32-byte header, the
// program compressed; it must unpack to the file less its trailing no-ops.
void CheckLzo(const StepOutcome& o, std::vector<Finding>& found) {
    const auto slot = o.after.slot(o.step.slot);
    const Bytes file = WithoutTrailingNops(o.step.inputs.at(o.step.file));
    if (!slot || slot->size() < 32 || !std::equal(slot->begin(), slot->begin() + 4, "LZO")) {
        found.push_back({"lzo-content",
                         "exit 0, but " + o.step.slot + " holds no LZO container: " + Shown(slot)});
        return;
    }
    uint32_t unpacked = 0;
    for (size_t i = 0; i < 4; ++i)
        unpacked |= static_cast<uint32_t>((*slot)[24 + i]) << (8 * i);
    Bytes out(unpacked);
    lzo_uint outLength = unpacked;
    const int result = lzo1x_decompress_safe(slot->data() + 32, slot->size() - 32, out.data(),
                                             &outLength, nullptr);
    const bool unpacks = (result == LZO_E_OK || result == LZO_E_INPUT_NOT_CONSUMED) &&
                         outLength == unpacked && unpacked <= file.size() &&
                         std::equal(out.begin(), out.end(), file.begin());
    if (!unpacks)
        found.push_back({"lzo-content", "exit 0, but the container in " + o.step.slot +
                                            " does not unpack to the file's " +
                                            std::to_string(unpacked) + " first bytes (lzo " +
                                            std::to_string(result) + ")"});
}

void CheckUnchanged(const StepOutcome& o, std::vector<Finding>& found) {
    for (const std::string& slot : SlotNames(o))
        if (o.before.slot(slot) != o.after.slot(slot))
            found.push_back({"read-only", slot + " changed from " + Shown(o.before.slot(slot)) +
                                              " to " + Shown(o.after.slot(slot)) +
                                              " by a command that only reads"});
}

void CheckDownload(const StepOutcome& o, const CliSandbox& box, std::vector<Finding>& found) {
    const auto file = ReadBytes(box.work() / o.step.file);
    const auto slot = o.after.slot(o.step.slot);
    if (Succeeded(o)) {
        if ((!slot || file != slot) && !HiddenSlots(o.step).contains(o.step.slot))
            found.push_back({"download-equals-phone", "exit 0, but " + o.step.file + " holds " +
                                                          Shown(file) + " and " + o.step.slot +
                                                          " " + Shown(slot)});
    } else if (file != o.fileBefore && !(slot && file == slot)) {
        found.push_back({"download-old-or-new", o.step.file + " holds " + Shown(file) +
                                                    ": neither its old " + Shown(o.fileBefore) +
                                                    " nor the slot's " + Shown(slot)});
    }
}

// A backup folder that holds exactly the phone: manifest.json names every
// slot of the set, present ones with a file of their bytes, the others as
// absent. "" when it does, else what is wrong.
std::string BackupDiffersFromPhone(const std::map<std::string, Bytes>& files,
                                   const SandboxState& phone, const std::set<std::string>& hidden) {
    const auto manifestBytes = files.find("manifest.json");
    if (manifestBytes == files.end())
        return "no manifest.json";
    const auto manifest = nlohmann::json::parse(manifestBytes->second.begin(),
                                                manifestBytes->second.end(), nullptr, false);
    if (!manifest.is_object() || !manifest.contains("slots") || !manifest.contains("absent"))
        return "manifest.json is not a manifest";
    std::set<std::string> named{"manifest.json"};
    std::set<std::string> covered;
    for (const auto& entry : manifest["slots"]) {
        const std::string slot = entry.value("slot", "");
        const std::string file = slot + ".bin";
        named.insert(file);
        covered.insert(slot);
        const auto bytes = files.find(file);
        if (bytes == files.end())
            return "no " + file;
        if (phone.slot(slot) != bytes->second && !hidden.contains(slot))
            return file + " holds " + Shown(bytes->second) + ", the phone " +
                   Shown(phone.slot(slot));
        if (entry.value("size", -1) != static_cast<int64_t>(bytes->second.size()))
            return "the manifest's size of " + slot + " is not its file's";
    }
    for (const auto& absent : manifest["absent"]) {
        const std::string slot = absent.is_string() ? absent.get<std::string>() : "";
        covered.insert(slot);
        if (phone.slot(slot) && !hidden.contains(slot))
            return "the manifest calls " + slot + " absent; the phone holds " +
                   Shown(phone.slot(slot));
    }
    for (const std::string& slot : BackupSlotSet())
        if (!covered.contains(slot))
            return "the manifest does not name " + slot;
    for (const auto& [name, bytes] : files)
        if (!named.contains(name))
            return "the folder holds " + name + ", which the manifest does not name";
    return "";
}

void CheckBackup(const StepOutcome& o, const CliSandbox& box, std::vector<Finding>& found) {
    const fs::path dir = box.work() / o.step.dir;
    const auto files = FolderFiles(dir);
    const bool exists = fs::exists(dir);
    const std::string differs =
        exists ? BackupDiffersFromPhone(files, o.after, HiddenSlots(o.step)) : "it is missing";
    if (Succeeded(o)) {
        if (!differs.empty())
            found.push_back({"backup-equals-phone", "exit 0, but the backup in " + o.step.dir +
                                                        " is not the phone: " + differs});
    } else if (!(exists == o.folderExisted && files == o.folderBefore) && !differs.empty()) {
        found.push_back({"backup-old-or-new", o.step.dir +
                                                  " is neither the old folder nor a backup "
                                                  "of the phone: " +
                                                  differs});
    }
    if (o.stopped)
        return;
    std::error_code ec;
    const std::regex leftover("\\." + o.step.dir + "\\.(partial|old)-.*");
    for (const auto& entry : fs::directory_iterator(box.work(), ec))
        if (std::regex_match(entry.path().filename().string(), leftover))
            found.push_back({"backup-leftovers", "a backup into " + o.step.dir + " ended and " +
                                                     entry.path().filename().string() +
                                                     " is still there"});
}

void CheckRestore(const StepOutcome& o, const CliSandbox& box, std::vector<Finding>& found) {
    if (!Succeeded(o) || o.step.dryRun)
        return;
    for (const auto& [name, bytes] : FolderFiles(box.work() / o.step.dir)) {
        if (!name.ends_with(".bin"))
            continue;
        const std::string slot = name.substr(0, name.size() - 4);
        if (o.after.slot(slot) != bytes)
            found.push_back({"restore-equals-backup", "exit 0, but " + slot + " holds " +
                                                          Shown(o.after.slot(slot)) +
                                                          ", the backup " + Shown(bytes)});
    }
}

// Every state diff prints must be what the phone and the backup show.
void CheckDiff(const StepOutcome& o, const CliSandbox& box, std::vector<Finding>& found) {
    if (o.stopped || o.run.hung || (o.run.status != 0 && o.run.status != 1) || o.run.out.empty())
        return;
    const auto rows = nlohmann::json::parse(o.run.out, nullptr, false);
    if (!rows.is_array()) {
        found.push_back(
            {"diff-truth", "diff --json printed no array: " + o.run.out.substr(0, 200)});
        return;
    }
    const auto files = FolderFiles(box.work() / o.step.dir);
    const std::set<std::string> hidden = HiddenSlots(o.step);
    bool allSame = true;
    for (const auto& row : rows) {
        const std::string slot = row.value("slot", "");
        const std::string state = row.value("state", "");
        if (hidden.contains(slot))
            continue;
        const auto it = files.find(slot + ".bin");
        const std::optional<Bytes> kept =
            it == files.end() ? std::nullopt : std::optional<Bytes>(it->second);
        const auto phone = o.after.slot(slot);
        std::string truth = "same";
        if (kept && !phone)
            truth = "missing";
        else if (!kept && phone)
            truth = "added";
        else if (kept != phone)
            truth = "differs";
        allSame = allSame && state == "same";
        if (state != truth)
            found.push_back({"diff-truth", "diff calls " + slot + " \"" + state +
                                               "\"; the phone holds " + Shown(phone) +
                                               ", the backup " + Shown(kept)});
    }
    if (o.run.status == 0 && !allSame)
        found.push_back({"diff-truth", "exit 0, but not every slot is the same"});
}

bool Running(const std::string& tempName) {
    static const std::regex pid(".*\\.tmp-([0-9]+)-[0-9]+");
    std::smatch match;
    return std::regex_match(tempName, match, pid) &&
           (::kill(std::stoi(match[1].str()), 0) == 0 || errno != ESRCH);
}

void CheckLeftovers(const StepOutcome& o, std::vector<Finding>& found) {
    if (o.stopped || o.run.hung)
        return;
    if (o.sessionOpened && !o.after.phoneTemps.empty())
        found.push_back({"phone-temp-left", "a session opened and the phone still holds " +
                                                *o.after.phoneTemps.begin()});
    const bool savedLocally =
        Succeeded(o) && (o.step.kind == StepKind::Download || o.step.kind == StepKind::Convert);
    if (savedLocally)
        for (const std::string& temp : o.after.localTemps)
            if (!Running(temp))
                found.push_back(
                    {"local-temp-left", "a save into the work folder ended and " + temp +
                                            " of a process that is gone is still there"});
}

// A recovery record goes only when its slot holds its bytes again.
void CheckRecords(const StepOutcome& o, std::vector<Finding>& found) {
    for (const auto& [name, bytes] : o.before.records) {
        if (KeptInARecord(o.after, bytes))
            continue;
        const std::string slot = RecordSlot(name);
        if (!slot.empty() && o.after.slot(slot) == bytes)
            continue;
        found.push_back({"record-lost", "the recovery record " + name + " (" + Shown(bytes) +
                                            ") is gone and " + (slot.empty() ? "its slot" : slot) +
                                            " holds " + Shown(o.after.slot(slot))});
    }
}

} // namespace

std::map<std::string, Bytes> FolderFiles(const fs::path& folder) {
    std::map<std::string, Bytes> files;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] =
                ReadBytes(entry.path()).value_or(Bytes{});
    return files;
}

std::vector<Finding> CheckStep(const StepOutcome& o, const CliSandbox& box) {
    std::vector<Finding> found;
    CheckRun(o, found);
    if (o.step.writes())
        CheckWrite(o, found);
    else
        CheckUnchanged(o, found);
    if (o.step.lzo && !o.step.convert && Succeeded(o))
        CheckLzo(o, found);
    switch (o.step.kind) {
    case StepKind::Download:
        CheckDownload(o, box, found);
        break;
    case StepKind::Backup:
        CheckBackup(o, box, found);
        break;
    case StepKind::Restore:
        CheckRestore(o, box, found);
        break;
    case StepKind::Diff:
        CheckDiff(o, box, found);
        break;
    default:
        break;
    }
    CheckLeftovers(o, found);
    CheckRecords(o, found);
    return found;
}
