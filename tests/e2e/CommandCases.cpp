/*
 * Builds one argument list for every command in the CLI command table so that the end-to-end tests
 * can run each of them unattended. Positional arguments take a value by their kind, replaced by a
 * per-command value where one is named, and the per-command options come after them.
 * PrepareScenario fills a sandbox with the demo phone, range settings, the input files the lists
 * name, and older copies of files the commands overwrite. It also copies in two backups, which are
 * made once per test program by running the backup command itself.
 */
#include "CommandCases.h"

#include "cli/CommandTable.h"

#include <map>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// The value a positional argument takes in the scenario, by its kind, unless
// the command names one of its own below.
std::string ValueOfKind(ValueKind kind) {
    // Kinds without a value here give an empty string, which CaseOf refuses unless the scenario
    // names one.
    switch (kind) {
    case ValueKind::Slot:
        return "18-9";
    case ValueKind::Folder:
        return "saved";
    default:
        return {};
    }
}

// Per command: the values of its positional arguments that differ from
// their kind's, and the options that let it run without a person (or keep
// it to the scenario's slots).
struct CommandScenario {
    std::map<std::string, std::string> values;
    std::vector<std::string> options;
};

const std::map<std::string, CommandScenario>& Scenarios() {
    // The inner maps are keyed by an argument's names as the command table gives them, such as
    // "FILE" or "SLOT".
    static const std::map<std::string, CommandScenario> scenarios = {
        {"upload", {{{"SLOT", "18-10"}, {"FILE", "up.bin"}}, {}}},
        {"download", {{{"FILE", "out.bin"}}, {}}},
        {"convert", {{}, {"--firmware", "0"}}},
        {"gif", {{{"SLOT", "2-12"}}, {"--no-open"}}},
        {"prefs-set", {{}, {"--menu", "all", "--autorun", "off"}}},
        {"ufif2-lib", {{{"FILE", "lib.bin"}}, {"--yes"}}},
        {"prg3-lib", {{{"FILE", "lib.txt"}}, {}}},
        {"merge", {{{"FILE", "chosen.lib"}}, {}}},
        {"nvm-upload", {{{"FILE", "nvm.bin"}}, {}}},
        {"backup", {{{"DIR", "new-backup"}}, {"--slots", "18-9,18-10,2-18,17-19"}}},
        {"restore", {{{"DIR", "older"}}, {"--yes"}}},
    };
    return scenarios;
}

CommandCase CaseOf(const CliCommandRow& command) {
    const auto scenario = Scenarios().find(command.name);
    // Each list starts with the command's own name.
    CommandCase c{command.name, {command.name}};
    for (const CliArgumentRow& argument : command.arguments) {
        // Only positional arguments are filled, in the order the table gives them.
        if (!IsPositional(argument))
            continue;
        std::string value = ValueOfKind(argument.value);
        if (scenario != Scenarios().end() && scenario->second.values.contains(argument.names))
            value = scenario->second.values.at(argument.names);
        // A positional argument with no value stops the building of the cases with a logic_error
        // that names the file to edit.
        if (value.empty())
            throw std::logic_error("the scenario has no value for " + command.name + " " +
                                   argument.names + "; name one in tests/e2e/CommandCases.cpp");
        c.args.push_back(value);
    }
    // The options always come after every positional value; a command that has one slot argument
    // and no scenario entry gets just its name and "18-9".
    if (scenario != Scenarios().end())
        c.args.insert(c.args.end(), scenario->second.options.begin(),
                      scenario->second.options.end());
    return c;
}

// The backups the scenario's restore and diff read, made once per test
// program by the program itself.
class ScenarioBackups {
  public:
    // "saved" is taken from the prepared phone, then 18-10 and 17-19 are changed before "older" is
    // taken, so the two backups differ in those slots. Both are copied into folder_, which
    // outlives the sandbox.
    ScenarioBackups() {
        CliSandbox box;
        PreparePhone(box);
        Make(box, "saved");
        box.setSlot("18-10", Bytes(7000, 0x5A));
        box.setSlot("17-19", Bytes(300, 0x71));
        Make(box, "older");
        for (const char* name : {"saved", "older"})
            fs::copy(box.work() / name, folder_.path() / name, fs::copy_options::recursive);
    }

    void CopyInto(const fs::path& work) const {
        for (const char* name : {"saved", "older"})
            fs::copy(folder_.path() / name, work / name, fs::copy_options::recursive);
    }

    // Static so that PrepareScenario sets up the phone the same way the backups saw it.
    static void PreparePhone(const CliSandbox& box) {
        box.makeDemoPhone();
        box.setPhoneIni("");
        box.setSlot("17-19", Bytes(500, 0x17));
    }

  private:
    static void Make(const CliSandbox& box, const std::string& name) {
        // A failed backup throws with the command's error output instead of leaving the scenario
        // without its backups.
        const CliRun run = box.run({"backup", name, "--slots", "18-9,18-10,2-18,17-19"});
        if (run.status != 0)
            throw std::runtime_error("the scenario's backup failed: " + run.err);
    }

    ScratchFolder folder_{"scenario-backups"};
};

} // namespace

const std::vector<CommandCase>& AllCommands() {
    // Built once; besides the table's commands it adds an upload of the demo program with --lzo
    // and --convert.
    static const std::vector<CommandCase> commands = [] {
        std::vector<CommandCase> cases;
        for (const CliCommandRow& command : CliCommands())
            cases.push_back(CaseOf(command));
        cases.push_back(
            {"upload-lzo-convert", {"upload", "18-10", "old20.bin", "--lzo", "--convert"}});
        return cases;
    }();
    return commands;
}

const std::set<std::string>& CommandsWithoutPhone() {
    // merge is the only command listed here as running with no phone.
    static const std::set<std::string> names = {"merge"};
    return names;
}

void PrepareScenario(const CliSandbox& box) {
    ScenarioBackups::PreparePhone(box);
    WriteText(box.settings(),
              "[Manager]\nCOM-Port=0\nFirstBig=9\nBigSlots=2\nFirstSmall=17\nSmallSlots=2\n");

    const auto work = box.work();
    WriteBytes(work / "up.bin", ProgramImage(0x20010000, "Fresh", 9000, 1));
    // The demo phone's program in 18-9, copied out as the input for the extra converting upload.
    WriteBytes(work / "old20.bin", *box.slot("18-9")); // the demo's convertible program
    Bytes library = Bytes(1000, 0x4C);
    // Only the first four bytes are set, to "LIB" and a zero byte; the other 996 stay 0x4C.
    library[0] = 'L', library[1] = 'I', library[2] = 'B', library[3] = 0;
    WriteBytes(work / "lib.bin", library);
    WriteText(work / "lib.txt", "RELEASE=4\r\n00A01234 first\r\n00ABCDEF second\r\n");
    WriteText(work / "514lg4.lib", "# reference\r\nA0001234 strlen\r\nA0001238 strcpy\r\n");
    WriteText(work / "chosen.lib", "# mine\r\n00B01238 strcpy\r\n00B01234 strlen\r\n");
    WriteBytes(work / "nvm.bin", Bytes(3000, 0x33));
    // Static, so the backups are made on the first call and reused by every later call in the same
    // program.
    static const ScenarioBackups backups;
    backups.CopyInto(work);

    // Older copies of what the commands write, to see that each stays whole.
    WriteBytes(work / "out.bin", Bytes(70000, 'o'));
    WriteBytes(work / "temp.prg", Bytes(30000, 'p'));
    WriteBytes(work / "temp.gif", Bytes(30000, 'g'));
    WriteText(work / "chosen.lib_", "older merge\r\n");
}
