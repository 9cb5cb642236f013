#include "cli/ConsoleUi.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

std::string Shown(bool progress) {
    ConsoleAnswers answers;
    answers.progress = progress;
    const FirmwareChoice firmware = DefaultFirmwareChoice();
    std::ostringstream err;
    std::istringstream in;
    ConsoleUi ui(answers, firmware, err, in);
    ui.showProgress(1, 26);
    ui.showProgress(2, 26);
    ui.showMessage("Error reading section 18-10", MessageKind::Error);
    ui.showWaiting(3);
    ui.endProgress();
    ui.showMessage("Update done!", MessageKind::Information);
    return err.str();
}

// On a terminal the progress line is rewritten in place and cleared before
// any other line and at the end; elsewhere (or with -q) it never appears.
TEST(ConsoleProgress, OneLineOnATerminalNoneElsewhere) {
    EXPECT_EQ(Shown(true), "\rslot 1 of 26\033[K\rslot 2 of 26\033[K\r\033[K"
                           "ERROR: Error reading section 18-10\n"
                           "\rwaiting for the phone: 3 s\033[K\r\033[KUpdate done!\n");
    EXPECT_EQ(Shown(false), "ERROR: Error reading section 18-10\nUpdate done!\n");
}

} // namespace
