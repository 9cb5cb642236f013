#pragma once

#include "cli/CliOptions.h"
#include "common/Ui.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct CliContext;

// What a value on the command line is: how it is checked while parsing and
// what completion offers for it.
enum class ValueKind {
    None,         // a flag: no value
    Slot,         // SECTION-FILE
    SlotOrOff,    // a slot, or "off"
    Port,         // 1..4
    SettingsFile, // an existing regular file of at most 64 KiB
    Seconds,      // 0..3600
    File,         // any file name
    MenuWord,     // one of kMenuWords
    Firmware,     // an index into the firmware list or an entry's text
    Folder,       // a folder name
    SlotList,     // slots of a backup: S-F,S-F,...
    RecoveryStep, // one of kRecoverySteps
};

// Where a parsed value lands; monostate for the options the parser itself
// answers (--help, --version).
using OptionTarget =
    std::variant<std::monostate, bool CliOptions::*, int CliOptions::*, std::string CliOptions::*,
                 std::optional<std::string> CliOptions::*>;

// One option or positional argument. A name without a leading '-' is a
// positional argument, required unless `optional`; optional positional
// arguments of a command come together or not at all.
struct CliArgumentRow {
    std::string names;   // as the parser takes them: "-p,--port", "--lzo", "SLOT"
    std::string summary; // shown by COMMAND --help
    ValueKind value = ValueKind::None;
    OptionTarget target;
    std::string excludes = {}; // a flag of the same command it cannot go with
    // The manual's entry, for the global options: the term ("-p, --port N")
    // and its text, wrapped to the manual's width.
    std::string manualTerm = {};
    std::string manualText = {};
    bool optional = false;
};

// One command of adeduze-cli.
struct CliCommandRow {
    std::string name;
    std::string summary;    // one line: the parser's description, completion
    std::string usage;      // what follows the name in the manual: "SLOT FILE [--lzo]"
    std::string manualText; // the manual's paragraph, wrapped to its width
    std::vector<CliArgumentRow> arguments; // in the order COMMAND --help lists them
    void (*run)(CliContext&);
    // The file dialog the command opens, which its FILE argument answers.
    std::optional<FileDialog> fileAnswers = std::nullopt;
};

// The options that may stand before or after any command.
const std::vector<CliArgumentRow>& GlobalOptions();

// Every command, in the manual's order.
const std::vector<CliCommandRow>& CliCommands();

// The command of that name, or nullptr.
const CliCommandRow* FindCliCommand(std::string_view name);

// Whether the argument is positional ("SLOT") rather than an option ("--lzo").
bool IsPositional(const CliArgumentRow& argument);
