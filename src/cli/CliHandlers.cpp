#include "cli/CliHandlers.h"

#include "backup/BackupCommands.h"
#include "backup/BackupSlots.h"
#include "cli/CliArguments.h"
#include "cli/PrefsOutput.h"
#include "cli/SlotRowOutput.h"
#include "modext/LibraryListMerge.h"
#include "modext/PrefActions.h"
#include "modext/Prg3LibraryUpload.h"
#include "modext/SectionTotal.h"
#include "modext/ServiceSlot.h"
#include "modext/Ufif2LibraryUpload.h"
#include "phonelink/BridgeClient.h"
#include "phonelink/PhoneLinkProbe.h"
#include "slots/SlotMenuRules.h"
#include "transfer/SlotScan.h"
#include "transfer/TransferCommands.h"

#include <ostream>
#include <utility>
#include <vector>

namespace {

using SlotCommand = void (*)(CommandContext&, SlotAddress);

SlotAddress GivenSlot(const CliOptions& options) {
    return *ParseSlotArgument(options.slot); // checked while parsing
}

// Runs a command of the grid's context menu on the slot given, as the window
// runs it on the selected row; a slot outside the ranges uses the scratch row.
void RunOnSlot(CliContext& run, SlotCommand command) {
    const SlotAddress slot = GivenSlot(run.options);
    run.state.currentRow = RowForSlot(run.state.ranges, slot.section, slot.file);
    RunCommand(
        run.ctx, [&] { command(run.ctx, slot); }, run.commandName);
}

void Run(CliContext& run, void (*command)(CommandContext&)) {
    RunCommand(
        run.ctx, [&] { command(run.ctx); }, run.commandName);
}

void PrintRows(CliContext& run, const std::vector<std::pair<int, SlotAddress>>& rows) {
    if (run.options.json) {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const auto& [row, slot] : rows)
            array.push_back(SlotRowJson(run.state, row, slot));
        run.out << JsonArrayText(array);
    } else {
        for (const auto& [row, slot] : rows)
            run.out << SlotRowText(run.state, row, slot) << '\n';
    }
}

std::optional<std::vector<SlotAddress>> GivenSlotList(const CliOptions& options) {
    if (!options.slotList)
        return std::nullopt;
    std::string error;
    return ParseBackupSlotList(*options.slotList, error); // checked while parsing
}

} // namespace

void ListCommand(CliContext& run) {
    Run(run, Button1Click);
    // Without a session nothing was scanned: there is nothing to show.
    if (!run.sessionOpened)
        return;
    std::vector<std::pair<int, SlotAddress>> rows;
    const int count = run.state.ranges.BigSlots + run.state.ranges.SmallSlots;
    for (int row = 1; row <= count; ++row)
        rows.emplace_back(row, SlotForRow(run.state.ranges, row));
    PrintRows(run, rows);
}

void RefreshCommand(CliContext& run) {
    RunOnSlot(run, RefreshActionExecute);
    if (!run.ui.failed())
        PrintRows(run, {{run.state.currentRow, GivenSlot(run.options)}});
}

void UploadCommand(CliContext& run) {
    RunOnSlot(run, run.options.lzo ? UploadLZOActionExecute : UploadActionExecute);
}

// The window offers "Convert to UFIF2.1" only for a slot the scan shows as a
// UFIF 2.0 program, and "Play GIF" only for a GIF picture; the command line
// asks the phone the same way first, so a slot holding anything else is never
// erased and rewritten, and temp.gif never receives anything else.
void RunIfTheMenuOffers(CliContext& run, bool SlotMenuEntries::*entry, const char* refusal,
                        SlotCommand command) {
    RunOnSlot(run, RefreshActionExecute);
    if (run.ui.failed())
        return;
    const SlotAddress slot = GivenSlot(run.options);
    if (!(SlotMenuRules(run.state.table[static_cast<size_t>(run.state.currentRow)]).*entry)) {
        run.ui.showMessage("Slot " + SlotText(slot.section, slot.file) + refusal,
                           MessageKind::Error);
        return;
    }
    RunOnSlot(run, command);
}

void ConvertCommand(CliContext& run) {
    // The look at the slot comes first: a conversion that could not run to
    // its end refuses before it.
    if (!RunCommand(
            run.ctx, [&] { RequireEntryPoints(run.ctx.link, kConvertCalls); }, run.commandName))
        return;
    RunIfTheMenuOffers(run, &SlotMenuEntries::convert,
                       " holds no UFIF 2.0 program; nothing was converted.", ConvertActionExecute);
}

void PrefsCommand(CliContext& run) {
    Run(run, GetPrefActionExecute);
    if (run.ui.failed())
        return;
    if (run.options.json)
        run.out << PrefsJson(run.state.prefs).dump() << '\n';
    else
        run.out << PrefsText(run.state.prefs);
}

// The record is read first and written back with only the given fields
// changed; when it cannot be read nothing is written, so that the fields not
// given are never replaced by guesses.
void PrefsSetCommand(CliContext& run) {
    Run(run, GetPrefActionExecute);
    if (run.ui.failed())
        return;
    const CliOptions& options = run.options;
    PrefControls& prefs = run.state.prefs;
    if (options.menu) {
        for (int i = 0; i < static_cast<int>(std::size(kMenuWords)); ++i) {
            if (*options.menu == kMenuWords[i])
                prefs.RG1 = i;
        }
    }
    if (options.library) {
        const SlotAddress slot = *ParseSlotArgument(*options.library);
        prefs.sEdit = std::to_string(slot.section);
        prefs.ssEdit = std::to_string(slot.file);
    }
    if (options.autorun) {
        prefs.ACheckBox = *options.autorun != "off";
        prefs.autorunEditsVisible = prefs.ACheckBox;
        if (prefs.ACheckBox) {
            const SlotAddress slot = *ParseSlotArgument(*options.autorun);
            prefs.AsEdit = std::to_string(slot.section);
            prefs.AssEdit = std::to_string(slot.file);
        }
    }
    Run(run, SetPrefActionExecute);
}

void DownloadCommand(CliContext& run) {
    RunOnSlot(run, DownloadActionExecute);
}

void ClearCommand(CliContext& run) {
    RunOnSlot(run, ClearActionExecute);
}

void GifCommand(CliContext& run) {
    RunIfTheMenuOffers(run, &SlotMenuEntries::playGif,
                       " holds no GIF picture; nothing was written.", PlayGIFActionExecute);
}

void Ufif2LibCommand(CliContext& run) {
    Run(run, Button5Click);
}

void Prg3LibCommand(CliContext& run) {
    Run(run, Button6Click);
}

void Total18Command(CliContext& run) {
    Run(run, Button4Click);
}

void ProbeCommand(CliContext& run) {
    // Run as a command so that a trace brackets its calls like any other's.
    PhoneLinkProbe probe;
    RunCommand(
        run.ctx,
        [&] { probe = ProbePhoneLink(*run.loaded, run.ctx.link, *run.choice, WinePrefixInUse()); },
        run.commandName);
    if (!run.options.json) {
        run.out << ProbeReportText(probe);
        return;
    }
    nlohmann::ordered_json functions = nlohmann::ordered_json::object();
    for (size_t i = 0; i < probe.exportNames.size(); ++i)
        functions[kBridgeFunctionNames[i]] = probe.exportNames[i].empty()
                                                 ? nlohmann::ordered_json(nullptr)
                                                 : nlohmann::ordered_json(probe.exportNames[i]);
    nlohmann::ordered_json ports = nlohmann::ordered_json::array();
    for (const auto& port : probe.ports)
        ports.push_back({{"port", port.port}, {"answer", port.answer}, {"meaning", port.meaning}});
    nlohmann::ordered_json report = {{"library", probe.library},
                                     {"throughWine", probe.throughWine},
                                     {"functions", functions},
                                     {"convention", probe.convention},
                                     {"ports", ports}};
    if (probe.throughWine) {
        nlohmann::ordered_json links = nlohmann::ordered_json::object();
        for (const auto& link : probe.comLinks)
            links[link.name] = link.target.empty() ? nlohmann::ordered_json(nullptr)
                                                   : nlohmann::ordered_json(link.target);
        report["prefix"] = probe.prefix;
        report["dosdevices"] = links;
    }
    run.out << report.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
            << "\n";
}

void MergeCommand(CliContext& run) {
    Run(run, Button8Click);
}

void NvmUploadCommand(CliContext& run) {
    Run(run, Button9Click);
}

void NvmClearCommand(CliContext& run) {
    Run(run, ButtonCli);
}

void BackupCommand(CliContext& run) {
    const auto chosen = LimitSlots(BackupSlotOrder(), GivenSlotList(run.options));
    RunCommand(
        run.ctx, [&] { BackupPhone(run.ctx, run.options.dir, chosen, run.options.force); },
        run.commandName);
}

void RestoreCommand(CliContext& run) {
    if (!run.options.dryRun) {
        RunCommand(
            run.ctx, [&] { RestorePhone(run.ctx, run.options.dir, GivenSlotList(run.options)); },
            run.commandName);
        return;
    }
    // The same read-only comparison as the restore's, so that the lines are
    // exactly its writes and the slots it leaves unchanged.
    std::optional<RestoreComparison> comparison;
    if (!RunCommand(
            run.ctx,
            [&] {
                comparison = CompareWithPhone(
                    run.ctx, PlanRestore(run.options.dir, GivenSlotList(run.options)));
            },
            run.commandName) ||
        !comparison)
        return;
    for (const RestoreStep& step : comparison->writes)
        run.out << "write " << SlotText(step.slot.section, step.slot.file) << " ("
                << step.bytes.size() << " bytes)\n";
    for (SlotAddress slot : comparison->unchanged)
        run.out << "unchanged " << SlotText(slot.section, slot.file) << '\n';
}

// Exit 0 only when every slot is the same.
void DiffCommand(CliContext& run) {
    std::optional<std::vector<SlotDifference>> diff;
    if (!RunCommand(
            run.ctx, [&] { diff = DiffPhone(run.ctx, run.options.dir); }, run.commandName) ||
        !diff)
        return;
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const SlotDifference& d : *diff) {
        const std::string slot = SlotText(d.slot.section, d.slot.file);
        if (run.options.json)
            array.push_back({{"slot", slot}, {"state", SlotStateText(d.state)}});
        else
            run.out << slot << "  " << SlotStateText(d.state) << '\n';
        run.failed = run.failed || d.state != SlotState::Same;
    }
    if (run.options.json)
        run.out << JsonArrayText(array);
}
