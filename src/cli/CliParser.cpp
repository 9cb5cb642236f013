/*
 * Builds the CLI11 parser for adeduze-cli from the command table. Each global option and each
 * command's arguments become flags or options storing straight into a CliOptions member, with a
 * check chosen by value kind. Validators are built once as statics and shared by every option
 * using them. Top-level help prints the manual instead of CLI11's listing.
 */
#include "cli/CliParser.h"

#include "backup/BackupSlots.h"
#include "cli/CliArguments.h"
#include "cli/CommandTable.h"
#include "cli/ManualDocument.h"
#include "common/Version.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <type_traits>
#include <variant>

namespace {

// The top level prints the manual; a command's --help keeps CLI11's layout.
class ManualFormatter : public CLI::Formatter {
  public:
    std::string make_help(const CLI::App* app, std::string name,
                          CLI::AppFormatMode mode) const override {
        if (app->get_parent() == nullptr)
            return ManualText();
        return CLI::Formatter::make_help(app, std::move(name), mode);
    }
};

const CLI::Validator& SlotValidator() {
    // An empty string tells CLI11 the value passed; any other text is the message it reports for
    // the option.
    static const CLI::Validator validator(
        [](const std::string& text) -> std::string {
            if (ParseSlotArgument(text))
                return {};
            return "'" + text + "' is no slot: SECTION-FILE with section 18 or 2 and file 0..255";
        },
        "SLOT");
    return validator;
}

// The settings file is read whole before any command runs: a FIFO would
// block the run and a huge file is no settings file.
const CLI::Validator& SettingsFileValidator() {
    static const CLI::Validator validator(
        [](const std::string& path) -> std::string {
            namespace fs = std::filesystem;
            std::error_code error;
            // The error_code overloads keep a bad path from throwing, and a status that cannot be
            // read is not known to exist, so it is reported as missing.
            const fs::file_status status = fs::status(path, error);
            if (!fs::exists(status))
                return path + ": no such file";
            if (!fs::is_regular_file(status))
                return path + ": not a regular file";
            // A size that cannot be read is refused as well, so nothing unbounded is read later.
            if (fs::file_size(path, error) > kMaxSettingsFileBytes || error)
                return path + ": larger than 64 KiB";
            // Opening the file once here turns a permission problem into a parse error before any
            // command starts.
            if (!std::ifstream(path, std::ios::binary).is_open())
                return path + ": cannot be read";
            return {};
        },
        "FILE");
    return validator;
}

const CLI::Validator& AutorunValidator() {
    static const CLI::Validator validator(
        [](const std::string& text) -> std::string {
            if (text == "off" || ParseSlotArgument(text))
                return {};
            return "'" + text + "' is neither a slot nor off";
        },
        "SLOT|off");
    return validator;
}

const CLI::Validator& SlotListValidator() {
    static const CLI::Validator validator(
        [](const std::string& text) -> std::string {
            std::string error;
            return ParseBackupSlotList(text, error) ? std::string() : error;
        },
        "LIST");
    return validator;
}

// The check a value of that kind gets while parsing.
void AddCheck(CLI::Option* option, ValueKind kind) {
    // The port and --wait get plain range checks, 1..4 and 0..3600. Folder, file and firmware
    // values pass unchecked here; firmware is matched against the list by the caller.
    switch (kind) {
    case ValueKind::Slot:
        option->check(SlotValidator());
        break;
    case ValueKind::SlotOrOff:
        option->check(AutorunValidator());
        break;
    case ValueKind::Port:
        option->check(CLI::Range(1, 4));
        break;
    case ValueKind::SettingsFile:
        option->check(SettingsFileValidator());
        break;
    case ValueKind::Seconds:
        option->check(CLI::Range(0, 3600));
        break;
    case ValueKind::MenuWord:
        option->check(CLI::IsMember({kMenuWords[0], kMenuWords[1], kMenuWords[2]}));
        break;
    case ValueKind::SlotList:
        option->check(SlotListValidator());
        break;
    case ValueKind::None:
    case ValueKind::Folder:
    case ValueKind::File:
    case ValueKind::Firmware:
        break;
    }
}

// Declares one argument of the table on `app`; nullptr for those the parser answers itself.
CLI::Option* AddArgument(CLI::App& app, CliOptions& options, const CliArgumentRow& argument) {
    // argument.target holds the CliOptions member the value lands in. std::visit picks the
    // declaration from its type at compile time: no member gives no option, a bool member a flag,
    // and any other member a valued option that is required when positional.
    return std::visit(
        [&](auto member) -> CLI::Option* {
            using Member = decltype(member);
            if constexpr (std::is_same_v<Member, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<Member, bool CliOptions::*>) {
                return app.add_flag(argument.names, options.*member, argument.summary);
            } else {
                CLI::Option* option =
                    app.add_option(argument.names, options.*member, argument.summary);
                if (IsPositional(argument))
                    option->required();
                AddCheck(option, argument.value);
                return option;
            }
        },
        argument.target);
}

} // namespace

void ConfigureCli(CLI::App& app, CliOptions& options) {
    app.name("adeduze-cli");
    app.formatter(std::make_shared<ManualFormatter>());
    app.set_version_flag("--version", std::string("adeduze-cli ") + kVersion);
    // require_subcommand(1) makes a successful parse carry exactly one command, which RunCli
    // dispatches on.
    app.require_subcommand(1);
    // Global options may follow the command too: adeduze-cli list --json.
    app.fallthrough();

    for (const CliArgumentRow& argument : GlobalOptions())
        AddArgument(app, options, argument);
    // Each command's arguments and their exclusions are declared on that command's own subcommand,
    // under the global options declared above.
    for (const CliCommandRow& row : CliCommands()) {
        CLI::App* command = app.add_subcommand(row.name, row.summary);
        for (const CliArgumentRow& argument : row.arguments) {
            CLI::Option* option = AddArgument(*command, options, argument);
            if (!argument.excludes.empty())
                option->excludes(argument.excludes);
        }
    }
}
