/*
 * Builds the manual as data: a fixed list of sections, each a list of prose, item or example
 * blocks, where GLOBAL OPTIONS and COMMANDS are filled from the global option rows and the command
 * table. The list is built on the first call to CliManual and kept in a function-local static, so
 * every later call returns the same vector. ManualPlainText and ManPageText render it. The
 * ENVIRONMENT and FILES sections are chosen at compile time, with one wording for Windows and one
 * for the other platforms.
 */
#include "cli/ManualDocument.h"

#include "cli/CommandTable.h"

namespace {

using Kind = ManualBlock::Kind;

// A prose block keeps its text and leaves the items empty and the term width at 0, which
// ManualPlainText reads only for item blocks.
ManualBlock Prose(std::string text) {
    return {Kind::Prose, std::move(text), {}, 0};
}

// An item block leaves the text empty. The term width sets the term column, and a width of 0 puts
// every text on the lines below its term.
ManualBlock Items(std::vector<ManualItem> items, size_t termWidth) {
    return {Kind::Items, {}, std::move(items), termWidth};
}

// Each global option row gives one item, in the table's order. With width 21 a term of up to 20
// characters sits beside its text, because the test is term.size() < termWidth, and a longer term
// stands on its own line.
ManualSection GlobalOptionsSection() {
    std::vector<ManualItem> items;
    for (const CliArgumentRow& option : GlobalOptions())
        items.push_back({option.manualTerm, option.manualText});
    // The prose keeps explicit line breaks because ManualPlainText prints each line as written,
    // indented by four spaces.
    return {"GLOBAL OPTIONS",
            {Items(std::move(items), 21),
             Prose("SLOT is SECTION-FILE in decimal, leading zeros allowed: 18-9, 18-09, 2-10.\n"
                   "SECTION is 18 (big slots) or 2 (small slots), FILE 0..255. A slot outside\n"
                   "the configured ranges is scanned into a scratch row.")}};
}

// A command's term is its name, followed by a space and its usage when the usage is not empty.
// Width 0 starts every command's text on the line below its term, at 8 spaces: the 4-space indent
// plus 4.
ManualSection CommandsSection() {
    std::vector<ManualItem> items;
    for (const CliCommandRow& command : CliCommands()) {
        const std::string term =
            command.usage.empty() ? command.name : command.name + " " + command.usage;
        items.push_back({term, command.manualText});
    }
    return {"COMMANDS",
            {Items(std::move(items), 0),
             Prose("LIST is a comma-separated list of slots of a backup, e.g. 18-9,2-18,17-19."),
             Prose("F is an index into the firmware list (0..6) or an entry's text, such as\n"
                   "\"0x37BDD8 - Z7 4.5.6/4\"; default: the settings file's UFIFFW.")}};
}

} // namespace

// The static is initialized once, on the first call, and C++ makes that initialization
// thread-safe; the reference stays valid for the life of the program. The exit status items use
// width 4, so each one-character code gets its text's first line beside it.
const std::vector<ManualSection>& CliManual() {
    static const std::vector<ManualSection> manual{
        {"NAME", {Prose("adeduze-cli - manage the storage slots of a phone from a terminal")}},
        {"SYNOPSIS", {Prose("adeduze-cli [global options] COMMAND [ARGS]")}},
        {"DESCRIPTION",
         {Prose("Runs one command of the Adeduze desktop manager on the phone connected to\n"
                "a COM port and ends. Data (slot rows, preferences) goes to stdout; every\n"
                "message goes to stderr, one line each, as \"CAPTION: text\" (or the text\n"
                "alone when it has no caption).")}},
        GlobalOptionsSection(),
        CommandsSection(),
        {"EXIT STATUS",
         {Items({{"0", "the command succeeded"},
                 {"1", "the command showed an ERROR message or error, or a question was\n"
                       "answered Cancel; for list, also when any slot could not be scanned;\n"
                       "for restore, when any slot did not take; for diff, when any slot\n"
                       "is not the same"},
                 {"2", "usage error"},
                 {"3", "the phone link library could not be loaded"}},
                4)}},
#ifdef _WIN32
        // The Windows program finds gbp.dll and its settings by Windows' rules.
        {"ENVIRONMENT",
         {Items({{"PATH", "searched for gbp.dll, the phone link library, after the\n"
                          "folder of adeduze-cli.exe"},
                 {"GBP_PHONE_DIR", "the folder of the virtual phone that gbp.dll serves"}},
                17)}},
        {"FILES",
         {Items({{"adeduze.INI", "settings shared with the window (read only here):\n"
                                 "beside adeduze-cli.exe when that folder is writable\n"
                                 "and not in Program Files; otherwise\n"
                                 "%APPDATA%\\adeduze\\adeduze.INI"},
                 {"temp.gif, temp.prg, 514lg4.lib", "in the current folder: written by gif "
                                                    "and convert,\nread by merge"}},
                17)}},
#else
        {"ENVIRONMENT",
         {Items({{"LD_LIBRARY_PATH", "searched first for libgbp.so, the phone link library;\n"
                                     "then the copy beside adeduze-cli is used"},
                 {"GBP_PHONE_DIR", "the folder of the virtual phone that libgbp.so serves"}},
                17)}},
        {"FILES",
         {Items({{"adeduze.INI", "settings shared with the window (read only here):\n"
                                 "beside adeduze-cli when that folder is writable\n"
                                 "and the program is not installed (a build\n"
                                 "folder, a copy carried around); otherwise\n"
                                 "$XDG_CONFIG_HOME/adeduze/adeduze.INI, or\n"
                                 "~/.config/adeduze/adeduze.INI when\n"
                                 "XDG_CONFIG_HOME is not set"},
                 {"temp.gif, temp.prg, 514lg4.lib", "in the current directory: written by gif "
                                                    "and convert,\nread by merge"}},
                17)}},
#endif
        {"EXAMPLES",
         {{Kind::Example,
           "adeduze-cli list\n"
           "adeduze-cli upload 18-12 game.prg --convert --firmware 4\n"
           "adeduze-cli download 18-12 backup.bin\n"
           "adeduze-cli --json refresh 2-10\n"
           "adeduze-cli backup ~/phone-2026-12-12\n"
           "adeduze-cli restore ~/phone-2026-12-12 --slots 2-18 --yes",
           {},
           0}}},
    };
    return manual;
}
