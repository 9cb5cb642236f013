// adeduze-cli-docs: writes adeduze-cli's man page or bash completion script,
// made from the command table, to a file. Run by the build.
#include "cli/BashCompletion.h"
#include "cli/ManPage.h"
#include "cli/ManualDocument.h"
#include "common/Version.h"

#include <cstring>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3 ||
        (std::strcmp(argv[1], "man") != 0 && std::strcmp(argv[1], "completion") != 0)) {
        std::cerr << "usage: adeduze-cli-docs man|completion FILE" << std::endl;
        return 2;
    }
    const std::string text = std::strcmp(argv[1], "man") == 0
                                 ? ManPageText(CliManual(), "adeduze-cli", kVersion)
                                 : BashCompletionScript();
    std::ofstream out(argv[2], std::ios::binary);
    out << text;
    out.close();
    if (!out) {
        std::cerr << "adeduze-cli-docs: cannot write " << argv[2] << std::endl;
        return 1;
    }
    return 0;
}
