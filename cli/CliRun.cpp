#include "cli/CliRun.h"

#include "appstate/Command.h"
#include "backup/BackupCommands.h"
#include "backup/BackupSlots.h"
#include "cli/CliArguments.h"
#include "cli/CliOptions.h"
#include "cli/ConsoleCallWaiter.h"
#include "cli/ConsoleUi.h"
#include "cli/PrefsOutput.h"
#include "cli/SlotRowOutput.h"
#include "common/Texts.h"
#include "modext/LibraryListMerge.h"
#include "modext/PrefActions.h"
#include "modext/Prg3LibraryUpload.h"
#include "modext/SectionTotal.h"
#include "modext/ServiceSlot.h"
#include "modext/Ufif2LibraryUpload.h"
#include "phonelink/PhoneLinkLoader.h"
#include "scan/SlotScan.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsStore.h"
#include "slots/SlotMenuRules.h"
#include "transfer/TransferCommands.h"

#include <QCoreApplication>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <ostream>
#include <thread>

namespace {

constexpr int kPortCount = 4;
// The virtual phone's answer to InitGBPMode while another session holds it.
constexpr int32_t kPhoneBusyAnswer = -3;
constexpr auto kBusyRetryPause = std::chrono::milliseconds(200);

// Everything one command of the command line works with.
struct CliContext {
    const CliOptions& options;
    AppState& state;
    CommandContext& ctx;
    ConsoleUi& ui;
    std::ostream& out;
    const bool& sessionOpened; // some InitGBPMode of this run answered 0
    bool failed = false;       // the command failed without an ERROR message
};

using SlotCommand = void (*)(CommandContext&, SlotAddress);

SlotAddress GivenSlot(const CliOptions& options) {
    return *ParseSlotArgument(options.slot); // checked while parsing
}

// Runs a command of the grid's context menu on the slot given, as the window
// runs it on the selected row; a slot outside the ranges uses the scratch row.
void RunOnSlot(CliContext& run, SlotCommand command) {
    const SlotAddress slot = GivenSlot(run.options);
    run.state.currentRow = RowForSlot(run.state.ranges, slot.section, slot.file);
    RunCommand(run.ctx, [&] { command(run.ctx, slot); });
}

void Run(CliContext& run, void (*command)(CommandContext&)) {
    RunCommand(run.ctx, [&] { command(run.ctx); });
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

void List(CliContext& run) {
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

void Refresh(CliContext& run) {
    RunOnSlot(run, RefreshActionExecute);
    if (!run.ui.failed())
        PrintRows(run, {{run.state.currentRow, GivenSlot(run.options)}});
}

void Upload(CliContext& run) {
    RunOnSlot(run, run.options.lzo ? UploadLZOActionExecute : UploadActionExecute);
}

// The window offers "Convert to UFIF2.1" only for a slot the scan shows as a
// UFIF 2.0 program; the command line asks the phone the same way first, so a
// slot holding anything else is never erased and rewritten.
void Convert(CliContext& run) {
    RunOnSlot(run, RefreshActionExecute);
    if (run.ui.failed())
        return;
    const SlotAddress slot = GivenSlot(run.options);
    if (!SlotMenuRules(run.state.table[static_cast<size_t>(run.state.currentRow)]).convert) {
        run.ui.showMessage("Slot " + SlotText(slot.section, slot.file) +
                               " holds no UFIF 2.0 program; nothing was converted.",
                           MessageKind::Error);
        return;
    }
    RunOnSlot(run, ConvertActionExecute);
}

// As with convert: the window offers "Play GIF" only for a slot the scan
// shows as a GIF picture, so temp.gif never receives anything else.
void Gif(CliContext& run) {
    RunOnSlot(run, RefreshActionExecute);
    if (run.ui.failed())
        return;
    const SlotAddress slot = GivenSlot(run.options);
    if (!SlotMenuRules(run.state.table[static_cast<size_t>(run.state.currentRow)]).playGif) {
        run.ui.showMessage("Slot " + SlotText(slot.section, slot.file) +
                               " holds no GIF picture; nothing was written.",
                           MessageKind::Error);
        return;
    }
    RunOnSlot(run, PlayGIFActionExecute);
}

void Prefs(CliContext& run) {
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
void PrefsSet(CliContext& run) {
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

std::optional<std::vector<SlotAddress>> GivenSlotList(const CliOptions& options) {
    if (!options.slotList)
        return std::nullopt;
    std::string error;
    return ParseBackupSlotList(*options.slotList, error); // checked while parsing
}

void Backup(CliContext& run) {
    const auto chosen = LimitSlots(BackupSlotOrder(), GivenSlotList(run.options));
    RunCommand(run.ctx, [&] { BackupPhone(run.ctx, run.options.dir, chosen, run.options.force); });
}

void Restore(CliContext& run) {
    if (!run.options.dryRun) {
        RunCommand(run.ctx,
                   [&] { RestorePhone(run.ctx, run.options.dir, GivenSlotList(run.options)); });
        return;
    }
    std::vector<RestoreStep> plan;
    if (!RunCommand(run.ctx,
                    [&] { plan = PlanRestore(run.options.dir, GivenSlotList(run.options)); }))
        return;
    for (const RestoreStep& step : plan)
        run.out << "write " << SlotText(step.slot.section, step.slot.file) << " ("
                << step.bytes.size() << " bytes)\n";
}

// Exit 0 only when every slot is the same.
void Diff(CliContext& run) {
    std::optional<std::vector<SlotDifference>> diff;
    if (!RunCommand(run.ctx, [&] { diff = DiffPhone(run.ctx, run.options.dir); }) || !diff)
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

const std::map<std::string, std::function<void(CliContext&)>>& Commands() {
    static const std::map<std::string, std::function<void(CliContext&)>> commands{
        {"list", List},
        {"refresh", Refresh},
        {"upload", Upload},
        {"download", [](CliContext& run) { RunOnSlot(run, DownloadActionExecute); }},
        {"clear", [](CliContext& run) { RunOnSlot(run, ClearActionExecute); }},
        {"convert", Convert},
        {"gif", Gif},
        {"prefs", Prefs},
        {"prefs-set", PrefsSet},
        {"ufif2-lib", [](CliContext& run) { Run(run, Button5Click); }},
        {"prg3-lib", [](CliContext& run) { Run(run, Button6Click); }},
        {"total18", [](CliContext& run) { Run(run, Button4Click); }},
        {"merge", [](CliContext& run) { Run(run, Button8Click); }},
        {"nvm-upload", [](CliContext& run) { Run(run, Button9Click); }},
        {"nvm-clear", [](CliContext& run) { Run(run, ButtonCli); }},
        {"backup", Backup},
        {"restore", Restore},
        {"diff", Diff},
    };
    return commands;
}

// The dialog each command that takes a FILE opens for it.
std::optional<FileDialog> FileDialogOf(const std::string& command) {
    static const std::map<std::string, FileDialog> dialogs{
        {"upload", FileDialog::Open1},    {"download", FileDialog::Save1},
        {"ufif2-lib", FileDialog::Open1}, {"prg3-lib", FileDialog::Open1},
        {"merge", FileDialog::Open2},     {"nvm-upload", FileDialog::Open1},
    };
    const auto it = dialogs.find(command);
    return it == dialogs.end() ? std::nullopt : std::optional(it->second);
}

ConsoleAnswers AnswersFor(const CliOptions& options, const std::string& command, bool interactive,
                          bool errIsTerminal) {
    ConsoleAnswers answers;
    if (const auto dialog = FileDialogOf(command))
        answers.files[*dialog] = options.file;
    if (options.convert)
        answers.conversion = ConversionAnswer::Yes;
    else if (options.noConvert)
        answers.conversion = ConversionAnswer::No;
    answers.confirmed = options.yes;
    answers.verbose = options.verbose;
    answers.openViewer = !options.noOpen;
    answers.interactive = interactive;
    answers.progress = errIsTerminal && !options.quiet;
    return answers;
}

// The settings the window would load, read only; the port given on the
// command line wins, and a stored port outside COM1..COM4 gives COM1.
void ApplyCliSettings(AppState& state, const CliOptions& options, int firmwareIndex) {
    const std::string path =
        !options.settingsPath.empty()
            ? options.settingsPath
            : (QCoreApplication::applicationDirPath() + QStringLiteral("/adeduze.INI"))
                  .toStdString();
    ApplySettings(state, ReadSettingsFile(path));
    if (options.port != 0)
        state.portIndex = options.port - 1;
    else if (state.portIndex < 0 || state.portIndex >= kPortCount)
        state.portIndex = 0;
    state.readHeaders = !options.noHeaders;
    if (options.noVerify)
        state.verifyWrites = false;
    if (firmwareIndex >= 0) {
        state.firmware.index = firmwareIndex;
        state.firmware.text = state.firmware.entries[static_cast<size_t>(firmwareIndex)];
    }
}

} // namespace

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
           std::istream& in, bool interactive, bool errIsTerminal) {
    CliOptions options;
    CLI::App app;
    ConfigureCli(app, options);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int status = app.exit(e, out, err);
        return status == 0 ? kExitSuccess : kExitUsage;
    }
    const std::string command = app.get_subcommands().front()->get_name();

    AppState state;
    int firmwareIndex = -1;
    if (options.firmware) {
        const auto index = ParseFirmwareArgument(state.firmware, *options.firmware);
        if (!index) {
            err << "--firmware: '" << *options.firmware << "' is neither an index 0.."
                << state.firmware.entries.size() - 1
                << " nor an entry of the firmware list\nRun with --help for more information."
                << std::endl;
            return kExitUsage;
        }
        firmwareIndex = *index;
    }

    const auto library = PhoneLinkLibrary::load();
    if (!library || !library->link().usable()) {
        err << "ERROR: " << kUnableToOpenLibraryText << std::endl;
        return kExitNoLibrary;
    }
    ApplyCliSettings(state, options, firmwareIndex);

    bool sessionOpened = false;
    PhoneLink link = library->link();
    const ConsoleAnswers answers = AnswersFor(options, command, interactive, errIsTerminal);
    ConsoleUi ui(answers, state.firmware, err, in);
    link.InitGBPMode = [init = link.InitGBPMode, &sessionOpened, &ui,
                        wait = std::chrono::seconds(options.waitSeconds)](int32_t port) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        int32_t result = init(port);
        while (result == kPhoneBusyAnswer && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(kBusyRetryPause);
            result = init(port);
        }
        sessionOpened = sessionOpened || result == 0;
        ui.setInitAnswer(result);
        return result;
    };

    // With a progress line, the calls run on a worker so the line can count
    // the seconds of a long one.
    ConsoleCallWaiter waiter(ui);
    const PhoneLink waited = WaitedPhoneLink(link, waiter);
    const PhoneLink& used = answers.progress ? waited : static_cast<const PhoneLink&>(link);
    CommandContext ctx{state, used, ui};
    CliContext run{options, state, ctx, ui, out, sessionOpened};
    Commands().at(command)(run);
    // Output that did not all get out (a full disk, a closed pipe) is a
    // failure, never a success with a part of the data.
    errno = 0;
    out.flush();
    if (!out.good()) {
        const int reason = errno;
        err << "ERROR: cannot write the output: "
            << (reason != 0 ? std::strerror(reason) : "write error") << std::endl;
        return kExitFailed;
    }
    return ui.failed() || run.failed ? kExitFailed : kExitSuccess;
}
