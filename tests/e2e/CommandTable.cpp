/*
 * Builds the command cases that the end-to-end tests run and the sandbox scenario they run in.
 * AllCommands returns one static list by reference, so every test sees the same cases in the same
 * order. PrepareScenario has to run on a fresh sandbox before a case runs, because the case
 * arguments name the slots and work files it creates.
 */
#include "CommandTable.h"

const std::vector<CommandCase>& AllCommands() {
    // Built once, on the first call. Each name becomes a test name, so the names must stay
    // distinct.
    static const std::vector<CommandCase> commands = {
        {"list", {"list"}},
        {"refresh", {"refresh", "18-9"}},
        {"upload", {"upload", "18-10", "up.bin"}},
        {"upload-lzo-convert", {"upload", "18-10", "old20.bin", "--lzo", "--convert"}},
        {"download", {"download", "18-9", "out.bin"}},
        {"clear", {"clear", "18-9"}},
        {"convert", {"convert", "18-9", "--firmware", "0"}},
        {"gif", {"gif", "2-12", "--no-open"}},
        {"prefs", {"prefs"}},
        {"prefs-set", {"prefs-set", "--menu", "all", "--autorun", "off"}},
        {"ufif2-lib", {"ufif2-lib", "lib.bin", "--yes"}},
        {"prg3-lib", {"prg3-lib", "lib.txt"}},
        {"total18", {"total18"}},
        {"merge", {"merge", "chosen.lib"}},
        {"nvm-upload", {"nvm-upload", "nvm.bin"}},
        {"nvm-clear", {"nvm-clear"}},
    };
    return commands;
}

void PrepareScenario(const CliSandbox& box) {
    box.makeDemoPhone();
    box.setPhoneIni("");
    box.setSlot("17-19", Bytes(500, 0x17));
    // FirstBig=9 with BigSlots=2 gives the range 18-9..18-10, and FirstSmall=17 with SmallSlots=2
    // gives 2-17..2-18.
    WriteText(box.settings(),
              "[Manager]\nCOM-Port=0\nFirstBig=9\nBigSlots=2\nFirstSmall=17\nSmallSlots=2\n");

    const auto work = box.work();
    WriteBytes(work / "up.bin", ProgramImage(0x20010000, "Fresh", 9000, 1));
    // This needs the demo phone made above, since it copies slot 18-9.
    WriteBytes(work / "old20.bin", *box.slot("18-9")); // the demo's convertible program
    Bytes library = Bytes(1000, 0x4C);
    // The first four bytes spell LIB and a zero byte; the rest is filler.
    library[0] = 'L', library[1] = 'I', library[2] = 'B', library[3] = 0;
    WriteBytes(work / "lib.bin", library);
    WriteText(work / "lib.txt", "RELEASE=4\r\n00A01234 first\r\n00ABCDEF second\r\n");
    WriteText(work / "514lg4.lib", "# reference\r\nA0001234 strlen\r\nA0001238 strcpy\r\n");
    WriteText(work / "chosen.lib", "# mine\r\n00B01238 strcpy\r\n00B01234 strlen\r\n");
    WriteBytes(work / "nvm.bin", Bytes(3000, 0x33));

    // Older copies of what the commands write, to see that each stays whole.
    WriteBytes(work / "out.bin", Bytes(70000, 'o'));
    // convert writes temp.prg, gif writes temp.gif and merge writes chosen.lib_, so a half-written
    // file shows as neither these bytes nor the fault-free result.
    WriteBytes(work / "temp.prg", Bytes(30000, 'p'));
    WriteBytes(work / "temp.gif", Bytes(30000, 'g'));
    WriteText(work / "chosen.lib_", "older merge\r\n");
}
