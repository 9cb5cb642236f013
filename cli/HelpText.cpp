/*
 * Keeps the whole command-line manual in one raw string literal and hands it out by reference; the
 * text covers the global options, the SLOT and LIST syntax, each command, the exit statuses, the
 * environment and the files read or written.
 */
#include "cli/HelpText.h"

// The string is a function-local static, so it is built once, on the first call, and the returned
// const reference stays valid until the program ends; concurrent first calls still initialize it
// only once.
const std::string& ManualText() {
    // Being a raw string, the backslash in the \xNN of the list entry is printed as written, not
    // read as an escape, and every space of indentation inside the literal is part of the printed
    // text. Reindenting this block therefore changes the manual's layout. The text starts with
    // NAME right after the opening parenthesis and ends with the newline after the last example,
    // because the closing delimiter sits alone on its line.
    static const std::string text = R"(NAME
    adeduze-cli - manage the storage slots of a phone from a terminal

SYNOPSIS
    adeduze-cli [global options] COMMAND [ARGS]

DESCRIPTION
    Runs one command of the Adeduze desktop manager on the phone connected to
    a COM port and ends. Data (slot rows, preferences) goes to stdout; every
    message goes to stderr, one line each, as "CAPTION: text" (or the text
    alone when it has no caption).

GLOBAL OPTIONS
    -p, --port N         COM port 1..4 (default: the settings file's COM-Port
                         + 1, else 1)
    -s, --settings FILE  settings file to read (default: adeduze.INI beside
                         adeduze-cli, the file the window uses when both are
                         installed together); it is never written. A
                         FILE that cannot be read, is not a regular file or
                         is larger than 64 KiB is a usage error
        --wait SECONDS   when the phone is busy with another session, ask
                         again for up to SECONDS (0..3600, default 0)
        --no-headers     do not read slot headers (as with "Additional info
                         in full refresh" cleared)
        --no-verify      judge writes by the size read back alone, without
                         reading the written bytes back (default: the
                         settings file's Verify, 1)
        --json           print data as JSON (list, refresh, prefs, diff)
    -y, --yes            answer OK to the confirmation of ufif2-lib and
                         restore
    -v, --verbose        print each status text to stderr as it changes
    -q, --quiet          no progress line (slot i of N, or the seconds of a
                         long phone call) on stderr; it is only ever shown
                         when stderr is a terminal
        --version        print the version and end
    -h, --help           print this manual; COMMAND --help describes one command

    SLOT is SECTION-FILE in decimal, leading zeros allowed: 18-9, 18-09, 2-10.
    SECTION is 18 (big slots) or 2 (small slots), FILE 0..255. A slot outside
    the configured ranges is scanned into a scratch row.

COMMANDS
    list
        Full refresh of the configured slots; prints one line (or JSON object)
        per row: N. {18-9}  NAME  [LZO(p%)]  SIZE  FW. Control characters in
        a NAME are shown as \xNN in the text form.
    refresh SLOT
        Refresh of one slot; prints its row.
    upload SLOT FILE [--lzo] [--convert | --no-convert] [--firmware F]
        Writes FILE into SLOT, trailing Thumb no-ops cut, verified by reading
        the slot back. --lzo stores it LZO-compressed. A UFIF 2.0 program is
        converted to UFIF 2.1 with --convert, written unchanged with
        --no-convert; with neither the question is asked on a terminal and
        answered Cancel otherwise.
    download SLOT FILE
        Saves the slot's bytes (at most 65536) to FILE.
    clear SLOT
        Erases the slot, without asking.
    convert SLOT [--firmware F]
        Converts the UFIF 2.0 program in SLOT to UFIF 2.1: a copy goes to
        temp.prg in the current directory, the slot is erased and the
        converted program written back. A slot that holds no UFIF 2.0
        program is left alone.
    gif SLOT [--no-open]
        Writes the slot's GIF picture to temp.gif in the current directory
        and opens it with the desktop's viewer unless --no-open is given. A
        slot that holds no GIF picture is refused and nothing is written.
    prefs
        Reads the preference record: menu mode, library slot, autorun slot.
    prefs-set [--menu programs|data|all] [--library SLOT] [--autorun SLOT|off]
        Reads the preference record, changes only what is given and writes it.
    ufif2-lib FILE
        Uploads a UFIF2 library into the slot the preference record names
        (2-17 when it names none); asks to confirm unless --yes is given.
    prg3-lib FILE
        Turns a PRG3 library definition text into its table and uploads it
        into 2-16.
    total18
        Shows the total size of files 0..31 of section 18.
    merge FILE
        Merges the library list FILE into the order of 514lg4.lib in the
        current directory; writes FILE_ (FILE with "_" appended).
    nvm-upload FILE
        Uploads FILE (at most its first 65536 bytes) into NVM file 17-19.
    nvm-clear
        Erases NVM file 17-19.
    backup DIR [--slots LIST] [--force]
        Saves files 0..31 of section 18, files 0..31 of section 2 and 17-19
        into the new folder DIR, in one session: one file S-F.bin for each
        slot the phone holds, and manifest.json naming every slot, its size,
        SHA-256 digest, kind, name and firmware, and the slots that were
        absent. DIR is written whole or not at all; a slot that cannot be
        read, or is bigger than 65536 bytes, fails the backup. An existing
        folder that is not empty is refused; --force replaces an earlier
        backup (never a folder holding anything else).
    restore DIR [--slots LIST] [--dry-run]
        Checks every file of the backup in DIR against its manifest, then,
        after confirmation (on a terminal, or --yes), writes each slot it
        holds and reads it back byte for byte. A slot that does not take is
        named and the others still go; the exit status is then 1. Slots the
        backup recorded as absent are left alone. --dry-run makes no phone
        call and prints one line per slot it would write, such as
            write 18-9 (12000 bytes)
    diff DIR
        Compares the phone with the backup in DIR, in one session: one line
        per slot of the backup, "18-9  same", "differs", "missing" (absent
        on the phone) or "added" (absent in the backup); with --json an
        array of {"slot", "state"}. Exit status 0 when all are the same.

    LIST is a comma-separated list of slots of a backup, e.g. 18-9,2-18,17-19.

    F is an index into the firmware list (0..6) or an entry's text, such as
    "0x37BDD8 - Z7 4.5.6/4"; default: the settings file's UFIFFW.

EXIT STATUS
    0   the command succeeded
    1   the command showed an ERROR message or error, or a question was
        answered Cancel; for list, also when any slot could not be scanned;
        for restore, when any slot did not take; for diff, when any slot
        is not the same
    2   usage error
    3   the phone link library could not be loaded

ENVIRONMENT
    LD_LIBRARY_PATH  searched first for libgbp.so, the phone link library;
                     then the copy beside adeduze-cli is used
    GBP_PHONE_DIR    the folder of the virtual phone that libgbp.so serves

FILES
    adeduze.INI      settings shared with the window (read only here)
    temp.gif, temp.prg, 514lg4.lib
                     in the current directory: written by gif and convert,
                     read by merge

EXAMPLES
    adeduze-cli list
    adeduze-cli upload 18-12 game.prg --convert --firmware 4
    adeduze-cli download 18-12 backup.bin
    adeduze-cli --json refresh 2-10
    adeduze-cli backup ~/phone-2026-12-12
    adeduze-cli restore ~/phone-2026-12-12 --slots 2-18 --yes
)";
    // The numbers in the manual, such as ports 1..4, --wait 0..3600, the 64 KiB settings limit,
    // the 65536-byte slot limit and exit statuses 0 to 3, are prose only: nothing in this function
    // ties them to the code that parses options or sets exit codes, so a change to either side
    // needs a matching edit here.
    return text;
}
