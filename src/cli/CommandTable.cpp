/*
 * Holds the command line's vocabulary as data. GlobalOptions and CliCommands each build a constant
 * vector on their first call and hand out references to it for the rest of the run, and
 * FindCliCommand and IsPositional answer questions about those rows. Each row pairs what the
 * parser checks with the texts shown by --help and the manual: the names, the ValueKind, the
 * CliOptions member a value is stored in and an excluded flag. One edit here therefore changes
 * parsing, help and the generated documents together. Small anonymous-namespace helpers build the
 * argument rows that several commands share.
 */
#include "cli/CommandTable.h"

#include "cli/CliHandlers.h"

#include <algorithm>

namespace {

// Builds a fresh row on each call, so every command that takes a slot gets its own copy with the
// same name, text and target. Changing it here changes the SLOT of refresh, upload, download,
// clear, convert and gif at once. Its value is a SECTION-FILE pair such as 18-9 and lands in
// CliOptions::slot.
CliArgumentRow SlotArgument() {
    return {"SLOT", "SECTION-FILE, e.g. 18-9", ValueKind::Slot, &CliOptions::slot};
}

// Takes the summary by value and moves it into the row, because the summary is the only part that
// differs: upload says "file to upload", download "file to write", merge "library list". Every use
// stores into CliOptions::file. The recovery command's FILE is written out by hand instead, since
// it lands in recoveryFile and is optional.
CliArgumentRow FileArgument(std::string summary) {
    return {"FILE", std::move(summary), ValueKind::File, &CliOptions::file};
}

// The DIR positional of backup, restore and diff. All three store it in CliOptions::dir, and
// ValueKind::Folder decides what completion offers for it.
CliArgumentRow FolderArgument() {
    return {"DIR", "backup folder", ValueKind::Folder, &CliOptions::dir};
}

// Shared by backup and restore only. The value is one comma-separated string of S-F pairs, for
// example "18-9,2-13", kept in CliOptions::slotList.
CliArgumentRow SlotListOption() {
    return {"--slots", "only these slots: S-F,S-F,...", ValueKind::SlotList, &CliOptions::slotList};
}

// Used by upload and convert, the two commands that may turn a UFIF 2.0 program into UFIF 2.1. The
// range 0..6 and the default named in the summary are plain text here, so they stay right only
// while they match what ValueKind::Firmware accepts.
CliArgumentRow FirmwareOption() {
    return {"--firmware", "firmware list index 0..6 or an entry's text (default: UFIFFW)",
            ValueKind::Firmware, &CliOptions::firmware};
}

} // namespace

// Each row fills seven of CliArgumentRow's fields in order: names, summary, value kind, target,
// excluded flag (empty braces for none), manual term and manual text; optional stays false. A term
// without a short name is padded with four spaces, as in "    --dll PATH", so that it lines up
// under "-p, --port N". ManPage trims that padding again before writing a .TP term.
const std::vector<CliArgumentRow>& GlobalOptions() {
    // A function-local static, built once in a thread-safe way and never changed afterwards, so
    // callers may keep the reference. The line breaks in manualText are the manual's wrapping,
    // done by hand: a changed text must be rewrapped, and the man page joins the lines back into
    // one. --trace-json names --trace as the flag it cannot be given with.
    static const std::vector<CliArgumentRow> options{
        {"-p,--port",
         "COM port 1..4",
         ValueKind::Port,
         &CliOptions::port,
         {},
         "-p, --port N",
         "COM port 1..4 (default: the settings file's COM-Port\n+ 1, else 1)"},
        {"-s,--settings",
         "settings file to read",
         ValueKind::SettingsFile,
         &CliOptions::settingsPath,
         {},
         "-s, --settings FILE",
         "settings file to read (default: the window's\nadeduze.INI, found as FILES "
         "says); it is never\nwritten. A FILE that cannot be read, is not a\nregular file "
         "or is larger than 64 KiB is a usage\nerror"},
        {"--dll",
         "use this Windows gbp.dll (through Wine on Linux)",
         ValueKind::File,
         &CliOptions::dllPath,
         {},
         "    --dll PATH",
         "use the Windows gbp.dll at PATH for this run (on\nLinux through Wine; default: the "
         "settings file's\nGbpDll, else the built-in library)"},
        {"--wait",
         "retry opening a phone busy with another session for up to SECONDS",
         ValueKind::Seconds,
         &CliOptions::waitSeconds,
         {},
         "    --wait SECONDS",
         "when the phone is busy with another session, ask\nagain for up to SECONDS "
         "(0..3600, default 0)"},
        {"--no-headers",
         "do not read slot headers",
         ValueKind::None,
         &CliOptions::noHeaders,
         {},
         "    --no-headers",
         "do not read slot headers (as with \"Additional info\nin full "
         "refresh\" cleared)"},
        {"--no-verify",
         "judge writes by the size read back, without reading the bytes back",
         ValueKind::None,
         &CliOptions::noVerify,
         {},
         "    --no-verify",
         "judge writes by the size read back alone, without\nreading the written bytes back "
         "(default: the\nsettings file's Verify, 1)"},
        {"--json",
         "print data as JSON",
         ValueKind::None,
         &CliOptions::json,
         {},
         "    --json",
         "print data as JSON (list, refresh, prefs, diff,\nrecovery)"},
        {"-y,--yes",
         "answer OK to the confirmation of ufif2-lib and restore",
         ValueKind::None,
         &CliOptions::yes,
         {},
         "-y, --yes",
         "answer OK to the confirmation of ufif2-lib and\nrestore"},
        {"-v,--verbose",
         "print status texts to stderr; -vv also the trace of every phone call",
         ValueKind::None,
         &CliOptions::verbose,
         {},
         "-v, --verbose",
         "print each status text to stderr as it changes;\n-vv also writes the trace to "
         "stderr, as --trace -"},
        {"--trace",
         "write the trace of every phone call and command to FILE (- for stderr)",
         ValueKind::File,
         &CliOptions::traceFile,
         {},
         "    --trace FILE",
         "write a line for every phone call (its time in ms\nsince the start, function, "
         "arguments, answer,\nduration and the first 16 bytes read or written)\nand for "
         "the start and end of each command, to\nFILE (- for stderr). FILE is emptied "
         "first; one\nthat cannot be created is a usage error"},
        {"--trace-json", "write the trace as JSON lines to FILE (- for stderr)", ValueKind::File,
         &CliOptions::traceJsonFile, "--trace", "    --trace-json FILE",
         "the same trace as one JSON object per line"},
        {"-q,--quiet",
         "show no progress on a terminal",
         ValueKind::None,
         &CliOptions::quiet,
         {},
         "-q, --quiet",
         "no progress line (slot i of N, or the seconds of a\nlong phone call) on stderr; it is "
         "only ever shown\nwhen stderr is a terminal"},
        {"--version",
         "print the version and end",
         ValueKind::None,
         std::monostate{},
         {},
         "    --version",
         "print the version and end"},
        {"-h,--help",
         "print this manual",
         ValueKind::None,
         std::monostate{},
         {},
         "-h, --help",
         "print this manual; COMMAND --help describes one command"},
    };
    return options;
}

// Each row holds the name, the one-line summary, the usage, the manual paragraph, the argument
// rows, the handler and, for six commands, the file dialog that its FILE argument answers. The
// handler is a plain function taking the CliContext. If a command opens a file dialog that
// ConsoleUi holds no answer for, chooseFile treats it as cancelled and marks the run failed.
const std::vector<CliCommandRow>& CliCommands() {
    // Rows are written in the manual's order, so moving a row moves its entry in the manual.
    // Options inside a command use the first four fields; --no-convert also fills the excluded
    // flag with "--convert", so both answers to the conversion question cannot be given at once.
    // The recovery rows spell out all eight fields to reach optional = true. This lets a bare
    // "recovery" list the records, while STEP and FILE pick restore or forget.
    static const std::vector<CliCommandRow> commands{
        {"list",
         "full refresh of the configured slots",
         "",
         "Full refresh of the configured slots; prints one line (or JSON object)\n"
         "per row: N. {18-9}  NAME  [LZO(p%)]  SIZE  FW. Control characters in\n"
         "a NAME are shown as \\xNN in the text form. When the refresh stops at\n"
         "a slot that fails, the rows it did not scan read N. {18-9}  (not\n"
         "scanned), with \"scanned\": false in JSON.",
         {},
         ListCommand},
        {"refresh",
         "refresh of one slot",
         "SLOT",
         "Refresh of one slot; prints its row.",
         {SlotArgument()},
         RefreshCommand},
        {"upload",
         "upload FILE into SLOT",
         "SLOT FILE [--lzo] [--convert | --no-convert] [--firmware F]",
         "Writes FILE into SLOT, trailing Thumb no-ops cut, verified by reading\n"
         "the slot back. --lzo stores it LZO-compressed. A UFIF 2.0 program is\n"
         "converted to UFIF 2.1 with --convert, written unchanged with\n"
         "--no-convert; with neither the question is asked on a terminal and\n"
         "answered Cancel otherwise.",
         {SlotArgument(),
          FileArgument("file to upload"),
          {"--lzo", "store it LZO-compressed", ValueKind::None, &CliOptions::lzo},
          {"--convert", "convert a UFIF 2.0 program to UFIF 2.1", ValueKind::None,
           &CliOptions::convert},
          {"--no-convert", "upload a UFIF 2.0 program unchanged", ValueKind::None,
           &CliOptions::noConvert, "--convert"},
          FirmwareOption()},
         UploadCommand,
         FileDialog::Open1},
        {"download",
         "save SLOT to FILE",
         "SLOT FILE",
         "Saves the slot's bytes (at most 65536) to FILE.",
         {SlotArgument(), FileArgument("file to write")},
         DownloadCommand,
         FileDialog::Save1},
        {"clear",
         "erase SLOT",
         "SLOT",
         "Erases the slot, without asking.",
         {SlotArgument()},
         ClearCommand},
        {"convert",
         "convert the UFIF 2.0 program in SLOT",
         "SLOT [--firmware F]",
         "Converts the UFIF 2.0 program in SLOT to UFIF 2.1: a copy goes to\n"
         "temp.prg in the current directory, the slot is erased and the\n"
         "converted program written back. A slot that holds no UFIF 2.0\n"
         "program is left alone.",
         {SlotArgument(), FirmwareOption()},
         ConvertCommand},
        {"gif",
         "show the GIF picture in SLOT through temp.gif",
         "SLOT [--no-open]",
         "Writes the slot's GIF picture to temp.gif in the current directory\n"
         "and opens it with the desktop's viewer unless --no-open is given. A\n"
         "slot that holds no GIF picture is refused and nothing is written.",
         {SlotArgument(),
          {"--no-open", "write temp.gif but do not open it", ValueKind::None, &CliOptions::noOpen}},
         GifCommand},
        {"prefs",
         "read the preference record",
         "",
         "Reads the preference record: menu mode, library slot, autorun slot.",
         {},
         PrefsCommand},
        {"prefs-set",
         "change the preference record",
         "[--menu programs|data|all] [--library SLOT] [--autorun SLOT|off]",
         "Reads the preference record, changes only what is given and writes it.",
         {{"--menu", "menu show mode", ValueKind::MenuWord, &CliOptions::menu},
          {"--library", "UFIF2 library slot", ValueKind::Slot, &CliOptions::library},
          {"--autorun", "autorun slot, or off", ValueKind::SlotOrOff, &CliOptions::autorun}},
         PrefsSetCommand},
        {"ufif2-lib",
         "upload a UFIF2 library",
         "FILE",
         "Uploads a UFIF2 library into the slot the preference record names\n"
         "(2-17 when it names none); asks to confirm unless --yes is given.",
         {FileArgument("library file")},
         Ufif2LibCommand,
         FileDialog::Open1},
        {"prg3-lib",
         "upload a PRG3 library into 2-16",
         "FILE",
         "Turns a PRG3 library definition text into its table and uploads it\n"
         "into 2-16.",
         {FileArgument("library definition text")},
         Prg3LibCommand,
         FileDialog::Open1},
        {"total18",
         "total size of section 18",
         "",
         "Shows the total size of files 0..31 of section 18.",
         {},
         Total18Command},
        {"merge",
         "merge a library list against 514lg4.lib",
         "FILE",
         "Merges the library list FILE into the order of 514lg4.lib in the\n"
         "current directory; writes FILE_ (FILE with \"_\" appended).",
         {FileArgument("library list")},
         MergeCommand,
         FileDialog::Open2},
        {"nvm-upload",
         "upload into 17-19",
         "FILE",
         "Uploads FILE (at most its first 65536 bytes) into NVM file 17-19.",
         {FileArgument("file to upload")},
         NvmUploadCommand,
         FileDialog::Open1},
        {"nvm-clear", "erase 17-19", "", "Erases NVM file 17-19.", {}, NvmClearCommand},
        {"backup",
         "save every slot into DIR",
         "DIR [--slots LIST] [--force]",
         "Saves files 0..31 of section 18, files 0..31 of section 2 and 17-19\n"
         "into the new folder DIR, in one session: one file S-F.bin for each\n"
         "slot the phone holds, and manifest.json naming every slot, its size,\n"
         "SHA-256 digest, kind, name and firmware, and the slots that were\n"
         "absent. DIR is written whole or not at all; a slot that cannot be\n"
         "read, or is bigger than 65536 bytes, fails the backup. An existing\n"
         "folder that is not empty is refused; --force replaces an earlier\n"
         "backup (never a folder holding anything else).",
         {FolderArgument(),
          SlotListOption(),
          {"--force", "replace an earlier backup in DIR", ValueKind::None, &CliOptions::force}},
         BackupCommand},
        {"restore",
         "write the backup in DIR back",
         "DIR [--slots LIST] [--dry-run]",
         "Checks every file of the backup in DIR against its manifest and\n"
         "compares it with the phone, reading only: a slot that already holds\n"
         "its backed-up bytes is left unchanged. Then, after confirmation (on a\n"
         "terminal, or --yes), writes each slot that differs and reads it back\n"
         "byte for byte. A slot that does not take is named and the others\n"
         "still go; the exit status is then 1. Slots the backup recorded as\n"
         "absent are left alone. --dry-run makes the same comparison, writes\n"
         "nothing and prints one line per slot, such as\n"
         "    write 18-9 (12000 bytes)\n"
         "    unchanged 2-13",
         {FolderArgument(),
          SlotListOption(),
          {"--dry-run", "print what would be written; reads the phone, writes nothing",
           ValueKind::None, &CliOptions::dryRun}},
         RestoreCommand},
        {"diff",
         "compare the phone with the backup in DIR",
         "DIR",
         "Compares the phone with the backup in DIR, in one session: one line\n"
         "per slot of the backup, \"18-9  same\", \"differs\", \"missing\" (absent\n"
         "on the phone) or \"added\" (absent in the backup); with --json an\n"
         "array of {\"slot\", \"state\"}. Exit status 0 when all are the same.",
         {FolderArgument()},
         DiffCommand},
        {"recovery",
         "list, restore or forget the copies conversions kept",
         "[restore FILE | forget FILE]",
         "A conversion keeps the slot's original in a recovery record until its\n"
         "write-back is checked byte for byte. Without arguments, lists the\n"
         "records: one line each (or JSON object) with the copy's file, slot,\n"
         "port, time and length, or the reason a record is damaged. restore\n"
         "FILE writes the copy back into its slot on its port, checks it byte\n"
         "for byte and removes the record; forget FILE removes the record. FILE\n"
         "is the record's .bin or .txt, with or without its folder. A damaged\n"
         "record is never written.",
         {{"STEP",
           "restore or forget",
           ValueKind::RecoveryStep,
           &CliOptions::recoveryStep,
           {},
           {},
           {},
           true},
          {"FILE",
           "the record's .bin or .txt",
           ValueKind::File,
           &CliOptions::recoveryFile,
           {},
           {},
           {},
           true}},
         RecoveryCommand},
        {"probe",
         "tell which phone link library is used and what it answers",
         "",
         "Tells which phone link library was loaded (its path, native or through\n"
         "Wine), which of its six functions it exports and under which names,\n"
         "the calling convention found, and what InitGBPMode answers on COM1 to\n"
         "COM4 (each session it opens is ended again). Through Wine also where\n"
         "the prefix's dosdevices link com1 to com4. With --json an object\n"
         "{\"library\", \"throughWine\", \"functions\", \"convention\", \"ports\",\n"
         "\"prefix\", \"dosdevices\"}. It writes nothing to any phone.",
         {},
         ProbeCommand},
    };
    return commands;
}

// Linear search over the twenty rows by exact, case-sensitive name. "prefs" matches only prefs,
// never prefs-set, and "List" or "ref" finds nothing. Names are unique in the table, so the first
// match is the only one.
const CliCommandRow* FindCliCommand(std::string_view name) {
    const auto& commands = CliCommands();
    const auto it =
        std::find_if(commands.begin(), commands.end(),
                     [&](const CliCommandRow& command) { return command.name == name; });
    // The pointer points into the static vector and stays valid for the whole run; nullptr means
    // the name is no command.
    return it == commands.end() ? nullptr : &*it;
}

// Looks only at the first character of names: "SLOT" and "STEP" are positional, while "-p,--port"
// and "--lzo" are not. An empty names string counts as an option, which also keeps front() from
// being called on an empty string.
bool IsPositional(const CliArgumentRow& argument) {
    return !argument.names.empty() && argument.names.front() != '-';
}
