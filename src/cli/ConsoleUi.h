#pragma once

#include "appstate/AppState.h"
#include "common/Ui.h"

#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>

// What the command line answers in place of the person at the keyboard.
struct ConsoleAnswers {
    // The command's FILE argument, given to the dialog the command opens.
    std::map<FileDialog, std::string> files;
    // --convert / --no-convert; unset: ask on a terminal.
    std::optional<ConversionAnswer> conversion;
    bool confirmed = false;   // --yes
    bool verbose = false;     // status texts to stderr
    bool openViewer = true;   // cleared by --no-open
    bool interactive = false; // stdin is a terminal: questions may be asked
    bool progress = false;    // stderr is a terminal and -q was not given
};

// The Ui of adeduze-cli. Every message goes to `err` as one line ("CAPTION:
// text", or the text alone under an empty caption); questions are answered
// from the options, or asked on the terminal. It remembers whether the
// command failed: an error message, a standard error box or a Cancel.
class ConsoleUi : public Ui {
  public:
    ConsoleUi(ConsoleAnswers answers, const FirmwareChoice& firmware, std::ostream& err,
              std::istream& in);

    bool failed() const { return failed_; }
    // What the last InitGBPMode answered, told in a line after "Can't Init GPB Mode".
    void setInitAnswer(int32_t answer) { initAnswer_ = answer; }

    void setStatus(const std::string& text) override;
    void showMessage(const std::string& text, MessageKind kind) override;
    void showError(const std::string& text) override;
    bool confirm(const std::string& text) override;
    std::optional<std::string> chooseFile(FileDialog dialog) override;
    std::optional<std::string> chooseFolder(FolderDialog dialog) override;
    ConversionAnswer askConversion() override;
    void showReport(const std::vector<std::string>& lines) override;
    void openWithViewer(const std::string& path) override;
    void repaintGrid() override;
    // One line on stderr, rewritten in place and cleared before anything else
    // is written there.
    void showProgress(int done, int total) override;
    void showWaiting(int seconds) override;
    void endProgress() override;

  private:
    // The stream for a line of text, with the progress line cleared first.
    std::ostream& lineOut();
    void showProgressLine(const std::string& text);

    // One answer letter out of `letters` read from the terminal; nullopt at end of input.
    std::optional<char> askLetter(const std::string& prompt, const std::string& letters);

    ConsoleAnswers answers_;
    int32_t initAnswer_ = 0;
    const FirmwareChoice& firmware_;
    std::ostream& err_;
    std::istream& in_;
    bool failed_ = false;
    bool progressShown_ = false;
};
