/*
 * Builds the adeduze-cli command line with CLI11: global options, one subcommand per command, and
 * validators for slots, slot lists, autorun values and the settings file. The validators reject
 * bad input during parsing, so later code can dereference the parsed text without checking it
 * again. Each validator is a function-local static, built once and shared by every option that
 * uses it. ManualFormatter swaps the top-level help for the manual text.
 */
#include "cli/CliOptions.h"

#include "backup/BackupSlots.h"
#include "cli/CliArguments.h"
#include "cli/HelpText.h"

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// The top level prints the manual; a command's --help keeps CLI11's layout.
class ManualFormatter : public CLI::Formatter {
  public:
    std::string make_help(const CLI::App* app, std::string name,
                          CLI::AppFormatMode mode) const override {
        // Only the top-level app has no parent, so a subcommand's --help falls through to CLI11's
        // own layout.
        if (app->get_parent() == nullptr)
            return ManualText();
        return CLI::Formatter::make_help(app, std::move(name), mode);
    }
};

const CLI::Validator& SlotValidator() {
    // An empty string returned from the check means the value passed; any other text becomes the
    // error shown to the user.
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
            // The error_code overload does not throw. A missing or unreachable path gives a status
            // that fails fs::exists.
            const fs::file_status status = fs::status(path, error);
            if (!fs::exists(status))
                return path + ": no such file";
            if (!fs::is_regular_file(status))
                return path + ": not a regular file";
            // On failure, file_size sets error and returns the largest uintmax_t, so either test
            // rejects the file.
            if (fs::file_size(path, error) > kMaxSettingsFileBytes || error)
                return path + ": larger than 64 KiB";
            // Opening the file proves it is readable before any command depends on it.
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
            // "off" is accepted as a literal; any other value must parse as a slot.
            if (text == "off" || ParseSlotArgument(text))
                return {};
            return "'" + text + "' is neither a slot nor off";
        },
        "SLOT|off");
    return validator;
}

CLI::App* AddSlotCommand(CLI::App& app, CliOptions& options, const char* name,
                         const char* description) {
    CLI::App* command = app.add_subcommand(name, description);
    // Every slot command takes the slot as a required positional argument, checked by the slot
    // validator.
    command->add_option("SLOT", options.slot, "SECTION-FILE, e.g. 18-9")
        ->required()
        ->check(SlotValidator());
    return command;
}

void AddFileArgument(CLI::App* command, CliOptions& options, const char* description) {
    command->add_option("FILE", options.file, description)->required();
}

const CLI::Validator& SlotListValidator() {
    static const CLI::Validator validator(
        [](const std::string& text) -> std::string {
            std::string error;
            // ParseBackupSlotList fills error when it rejects the list, and that text becomes
            // CLI11's message.
            return ParseBackupSlotList(text, error) ? std::string() : error;
        },
        "LIST");
    return validator;
}

CLI::App* AddFolderCommand(CLI::App& app, CliOptions& options, const char* name,
                           const char* description) {
    CLI::App* command = app.add_subcommand(name, description);
    command->add_option("DIR", options.dir, "backup folder")->required();
    return command;
}

void AddSlotListOption(CLI::App* command, CliOptions& options) {
    // --slots is optional; when it is absent, the command covers every slot.
    command->add_option("--slots", options.slotList, "only these slots: S-F,S-F,...")
        ->check(SlotListValidator());
}

void AddFirmwareOption(CLI::App* command, CliOptions& options) {
    // The text is not validated here. RunCli later checks it with ParseFirmwareArgument against
    // the firmware list.
    command->add_option("--firmware", options.firmware,
                        "firmware list index 0..6 or an entry's text (default: UFIFFW)");
}

} // namespace

void ConfigureCli(CLI::App& app, CliOptions& options) {
    app.name("adeduze-cli");
    app.formatter(std::make_shared<ManualFormatter>());
    app.set_version_flag("--version", "adeduze-cli 1.8");
    // Exactly one subcommand is required, so the parsed command's name is always there to dispatch
    // on.
    app.require_subcommand(1);
    // Global options may follow the command too: adeduze-cli list --json.
    app.fallthrough();

    // CLI::Range is inclusive, so 1 through 4 pass and 0 is rejected.
    app.add_option("-p,--port", options.port, "COM port 1..4")->check(CLI::Range(1, 4));
    app.add_option("-s,--settings", options.settingsPath, "settings file to read")
        ->check(SettingsFileValidator());
    // Waiting is limited to 0..3600 seconds; 0 means no retry window.
    app.add_option("--wait", options.waitSeconds,
                   "retry opening a phone busy with another session for up to SECONDS")
        ->check(CLI::Range(0, 3600));
    app.add_flag("--no-headers", options.noHeaders, "do not read slot headers");
    app.add_flag("--no-verify", options.noVerify,
                 "judge writes by the size read back, without reading the bytes back");
    app.add_flag("--json", options.json, "print data as JSON");
    app.add_flag("-y,--yes", options.yes, "answer OK to the confirmation of ufif2-lib and restore");
    app.add_flag("-v,--verbose", options.verbose, "print status texts to stderr");
    app.add_flag("-q,--quiet", options.quiet, "show no progress on a terminal");

    app.add_subcommand("list", "full refresh of the configured slots");
    AddSlotCommand(app, options, "refresh", "refresh of one slot");

    CLI::App* upload = AddSlotCommand(app, options, "upload", "upload FILE into SLOT");
    AddFileArgument(upload, options, "file to upload");
    upload->add_flag("--lzo", options.lzo, "store it LZO-compressed");
    // The --convert option is kept so --no-convert can exclude it; giving both flags is a parse
    // error.
    CLI::Option* convert =
        upload->add_flag("--convert", options.convert, "convert a UFIF 2.0 program to UFIF 2.1");
    upload->add_flag("--no-convert", options.noConvert, "upload a UFIF 2.0 program unchanged")
        ->excludes(convert);
    AddFirmwareOption(upload, options);

    // AddSlotCommand returns the new subcommand, so its FILE argument can be added in the same
    // expression.
    AddFileArgument(AddSlotCommand(app, options, "download", "save SLOT to FILE"), options,
                    "file to write");
    AddSlotCommand(app, options, "clear", "erase SLOT");
    AddFirmwareOption(
        AddSlotCommand(app, options, "convert", "convert the UFIF 2.0 program in SLOT"), options);
    AddSlotCommand(app, options, "gif", "show the GIF picture in SLOT through temp.gif")
        ->add_flag("--no-open", options.noOpen, "write temp.gif but do not open it");

    app.add_subcommand("prefs", "read the preference record");
    CLI::App* prefsSet = app.add_subcommand("prefs-set", "change the preference record");
    prefsSet->add_option("--menu", options.menu, "menu show mode")
        ->check(CLI::IsMember({kMenuWords[0], kMenuWords[1], kMenuWords[2]}));
    prefsSet->add_option("--library", options.library, "UFIF2 library slot")
        ->check(SlotValidator());
    prefsSet->add_option("--autorun", options.autorun, "autorun slot, or off")
        ->check(AutorunValidator());

    AddFileArgument(app.add_subcommand("ufif2-lib", "upload a UFIF2 library"), options,
                    "library file");
    AddFileArgument(app.add_subcommand("prg3-lib", "upload a PRG3 library into 2-16"), options,
                    "library definition text");
    app.add_subcommand("total18", "total size of section 18");
    AddFileArgument(app.add_subcommand("merge", "merge a library list against 514lg4.lib"), options,
                    "library list");
    AddFileArgument(app.add_subcommand("nvm-upload", "upload into 17-19"), options,
                    "file to upload");
    app.add_subcommand("nvm-clear", "erase 17-19");

    // The folder commands return their subcommand so that backup and restore can add --slots and
    // their own flags.
    CLI::App* backup = AddFolderCommand(app, options, "backup", "save every slot into DIR");
    AddSlotListOption(backup, options);
    backup->add_flag("--force", options.force, "replace an earlier backup in DIR");
    CLI::App* restore = AddFolderCommand(app, options, "restore", "write the backup in DIR back");
    AddSlotListOption(restore, options);
    restore->add_flag("--dry-run", options.dryRun, "print what would be written; no phone call");
    // diff takes only the folder, with no --slots option.
    AddFolderCommand(app, options, "diff", "compare the phone with the backup in DIR");
}
