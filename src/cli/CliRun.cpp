/*
 * Runs one invocation of adeduze-cli from parsing to exit status. After parsing, the firmware word
 * is resolved, the phone library loaded and the stored settings applied. The library's InitGBPMode
 * is then wrapped to wait out a busy phone and record whether a session opened. The chosen command
 * runs with a console UI answering in place of dialogs. The status tells apart usage errors, a
 * missing library, failure and unwritable output.
 */
#include "cli/CliRun.h"

#include "appstate/Command.h"
#include "cli/CliArguments.h"
#include "cli/CliContext.h"
#include "cli/CliParser.h"
#include "cli/CommandTable.h"
#include "cli/ConsoleCallWaiter.h"
#include "cli/ConsoleUi.h"
#include "common/Texts.h"
#include "phonelink/PhoneLinkLoader.h"
#include "platform/ProgramStart.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsLocation.h"
#include "settings/SettingsStore.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ostream>
#include <thread>

namespace {

constexpr int kPortCount = 4;
// The virtual phone's answer to InitGBPMode while another session holds it.
constexpr int32_t kPhoneBusyAnswer = -3;
constexpr auto kBusyRetryPause = std::chrono::milliseconds(200);

// Turns parsed flags into the answers the console gives instead of the window's dialogs. The
// command's file dialog gets --file, and neither --convert nor --no-convert leaves the conversion
// question at its default. A progress line shows only when stderr is a terminal and --quiet is
// absent.
ConsoleAnswers AnswersFor(const CliOptions& options, const CliCommandRow& command, bool interactive,
                          bool errIsTerminal) {
    ConsoleAnswers answers;
    if (command.fileAnswers)
        answers.files[*command.fileAnswers] = options.file;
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
    const std::string path = !options.settingsPath.empty()
                                 ? options.settingsPath
                                 : SettingsPathForProgram(ExecutableFolder() + "/adeduze.INI");
    ApplySettings(state, ReadSettingsFile(path));
    if (options.port != 0)
        state.portIndex = options.port - 1;
    else if (state.portIndex < 0 || state.portIndex >= kPortCount)
        state.portIndex = 0;
    state.readHeaders = !options.noHeaders;
    if (options.noVerify)
        state.verifyWrites = false;
    // A negative index means --firmware was not given, so the stored firmware choice stays.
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
        // app.exit prints the help, version or error text; status 0 stands for help or version.
        const int status = app.exit(e, out, err);
        return status == 0 ? kExitSuccess : kExitUsage;
    }
    // With exactly one subcommand required and every subcommand named from the same table, the
    // lookup finds a row.
    const CliCommandRow& command = *FindCliCommand(app.get_subcommands().front()->get_name());

    AppState state;
    int firmwareIndex = -1;
    // The firmware word is checked before the library loads, so a bad value is a usage error even
    // where no library can be opened.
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
        // With --wait 0 the deadline has passed after the first call, so a busy answer returns at
        // once. With --wait 2 the call repeats every 200 ms for about two seconds.
        const auto deadline = std::chrono::steady_clock::now() + wait;
        int32_t result = init(port);
        while (result == kPhoneBusyAnswer && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(kBusyRetryPause);
            result = init(port);
        }
        // The flag only latches on, so a later failed call never hides a session an earlier call
        // opened.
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
    command.run(run);
    // Output that did not all get out (a full disk, a closed pipe) is a
    // failure, never a success with a part of the data.
    errno = 0;
    out.flush();
    if (!out.good()) {
        // errno was cleared before the flush, so a nonzero value here comes from it; zero falls
        // back to a general message.
        const int reason = errno;
        err << "ERROR: cannot write the output: "
            << (reason != 0 ? std::strerror(reason) : "write error") << std::endl;
        return kExitFailed;
    }
    return ui.failed() || run.failed ? kExitFailed : kExitSuccess;
}
