// The command table is the one list of adeduze-cli's commands: the parser,
// the manual, the completion and the end-to-end tests are made from it. Each
// row must therefore be whole, and its name its own.
#include "cli/CommandTable.h"
#include "tests/support/CliSandbox.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const fs::path kCompletion =
    fs::path(ADEDUZE_BIN_DIR).parent_path() / "share/bash-completion/completions/adeduze-cli";

// The words completion offers after the words given, the last one being completed.
std::set<std::string> Offered(const std::string& words) {
    ScratchFolder folder("completion");
    const std::string script = "source '" + kCompletion.string() + "'\nCOMP_WORDS=(" + words +
                               ")\nCOMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n_adeduze_cli\n"
                               "printf '%s\\n' \"${COMPREPLY[@]}\"\n";
    ProgramOptions options;
    options.argv = {"/bin/bash", "-c", script};
    options.workDir = folder.path();
    options.outputDir = folder.path();
    const ProgramRun run = RunProgram(options);
    EXPECT_EQ(run.status, 0) << run.err;
    std::set<std::string> offered;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        offered.insert(line);
    return offered;
}

TEST(CommandTable, EveryRowIsWholeAndNamedOnce) {
    std::set<std::string> names;
    for (const CliCommandRow& command : CliCommands()) {
        SCOPED_TRACE(command.name);
        EXPECT_TRUE(names.insert(command.name).second) << "a second row of that name";
        EXPECT_NE(command.run, nullptr) << "no handler";
        EXPECT_FALSE(command.summary.empty()) << "no summary";
        EXPECT_FALSE(command.manualText.empty()) << "no manual text";
        EXPECT_EQ(FindCliCommand(command.name), &command);
        std::set<std::string> arguments;
        for (const CliArgumentRow& argument : command.arguments) {
            EXPECT_TRUE(arguments.insert(argument.names).second) << argument.names << " twice";
            EXPECT_FALSE(argument.summary.empty()) << argument.names;
        }
    }
    for (const CliArgumentRow& option : GlobalOptions())
        EXPECT_FALSE(names.contains(option.names)) << option.names;
}

// Completion offers every command by its name and, after it, every option
// the command takes.
TEST(CommandTable, EveryRowHasACompletion) {
    const auto commands = Offered("adeduze-cli ''");
    for (const CliCommandRow& command : CliCommands()) {
        SCOPED_TRACE(command.name);
        EXPECT_TRUE(commands.contains(command.name));
        const auto options = Offered("adeduze-cli " + command.name + " --");
        for (const CliArgumentRow& argument : command.arguments) {
            if (IsPositional(argument))
                continue;
            const std::string longName = argument.names.substr(argument.names.rfind(',') + 1);
            EXPECT_TRUE(options.contains(longName)) << longName;
        }
    }
}

// --help prints the manual, which lists every command of the table.
TEST(CommandTable, HelpListsEveryRow) {
    CliSandbox box;
    const auto r = box.run({"--help"});
    ASSERT_EQ(r.status, 0);
    const std::string manual = "\n" + r.out;
    for (const CliCommandRow& command : CliCommands()) {
        const std::string entry = "\n    " + command.name;
        EXPECT_TRUE(manual.find(entry + "\n") != std::string::npos ||
                    manual.find(entry + " ") != std::string::npos)
            << command.name;
    }
}

// Every command refuses what it cannot take as a usage error (status 2,
// nothing on stdout) before it calls the phone: a missing argument, an
// extra one, an option it does not have.
TEST(CommandTable, EveryRowRefusesWrongArgumentsWithStatus2) {
    CliSandbox box;
    box.setPhoneIni("[faults]\nInitGBPMode = -1\n"); // a run that reached the phone would say so
    for (const CliCommandRow& command : CliCommands()) {
        std::vector<std::vector<std::string>> wrong = {{command.name, "--no-such-option"}};
        std::vector<std::string> complete = {command.name};
        for (const CliArgumentRow& argument : command.arguments) {
            if (!IsPositional(argument))
                continue;
            wrong.push_back(complete); // one positional argument short
            complete.push_back(argument.value == ValueKind::Slot ? "18-9" : "x");
        }
        complete.push_back("extra");
        wrong.push_back(complete);
        for (const auto& args : wrong) {
            std::string line;
            for (const auto& a : args)
                line += a + " ";
            const auto r = box.run(args);
            EXPECT_EQ(r.status, 2) << line << r.err;
            EXPECT_EQ(r.out, "") << line;
            EXPECT_EQ(r.err.find("Can't Init GPB Mode"), std::string::npos) << line << r.err;
        }
    }
}

} // namespace
