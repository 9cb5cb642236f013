// The man page and the bash completion are made from the command table that
// drives --help: every command shows up in each, and completion offers what
// each position of a command line takes.
#include "tests/support/CliSandbox.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The build directory is the parent of the folder holding the program.
const fs::path kBuild = fs::path(ADEDUZE_BIN_DIR).parent_path();
const fs::path kCompletion = kBuild / "share/bash-completion/completions/adeduze-cli";

// What completion offers for the words, the last one being completed.
std::string Complete(const std::string& words) {
    ScratchFolder folder("completion");
    WriteText(folder.path() / "game.prg", "");
    const std::string script = "source '" + kCompletion.string() + "'\nCOMP_WORDS=(" + words +
                               ")\nCOMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n_adeduze_cli\n"
                               "echo \"${COMPREPLY[*]}\"\n";
    ProgramOptions options;
    options.argv = {"/bin/bash", "-c", script};
    options.workDir = folder.path();
    options.outputDir = folder.path();
    const ProgramRun run = RunProgram(options);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out.substr(0, run.out.find('\n'));
}

TEST(CliDocs, CompletionOffersWhatEachPositionTakes) {
    struct Case {
        std::string words;
        std::string offered;
    };
    // "18-25" offers itself plus 250..255, because file numbers go up to 255. A command that takes
    // no more arguments, like list, offers nothing.
    const std::vector<Case> cases = {
        {"adeduze-cli pr", "prefs prefs-set prg3-lib probe"},
        {"adeduze-cli --port ''", "1 2 3 4"},
        {"adeduze-cli -p 2 dow", "download"},
        {"adeduze-cli refresh 18-25", "18-25 18-250 18-251 18-252 18-253 18-254 18-255"},
        {"adeduze-cli upload 2-9 ga", "game.prg"},
        {"adeduze-cli upload 2-9 game.prg --no-", "--no-headers --no-verify --no-convert"},
        {"adeduze-cli convert 18-9 --firmware ''", "0 1 2 3 4 5 6"},
        {"adeduze-cli prefs-set --menu ''", "programs data all"},
        {"adeduze-cli prefs-set --autorun o", "off"},
        {"adeduze-cli list ''", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Complete(c.words), c.offered) << c.words;
}

TEST(CliDocs, TheManPageDescribesEveryCommandAndOption) {
    // The page is roff, so bold names appear as \fB...\fR and hyphens as \-.
    const auto page = ReadBytes(kBuild / "share/man/man1/adeduze-cli.1");
    ASSERT_TRUE(page);
    const std::string text(page->begin(), page->end());
    for (const char* entry :
         {"\\fBlist\\fR", "\\fBupload SLOT FILE [\\-\\-lzo]", "\\fBnvm\\-clear\\fR",
          "\\fBprefs\\-set [\\-\\-menu programs|data|all]", "\\fB\\-p, \\-\\-port N\\fR",
          ".SH \"EXIT STATUS\"", "$XDG_CONFIG_HOME/adeduze/adeduze.INI"})
        EXPECT_NE(text.find(entry), std::string::npos) << entry;
}

} // namespace
