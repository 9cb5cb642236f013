/*
 * Answers the program's Ui calls on a console. Questions are settled from the ConsoleAnswers built
 * from the options, or asked on the terminal when it is interactive. Every message, status and
 * report goes to err_ through lineOut, which first erases any progress line drawn in place. Error
 * messages, refusals, Cancel answers and unanswered dialogs set the failure flag that the caller
 * reads through failed().
 */
#include "cli/ConsoleUi.h"

#include "common/Texts.h"
#include "phonelink/InitAnswer.h"
#include "platform/DesktopViewer.h"
#include "platform/Utf8Path.h"

#include <cctype>
#include <filesystem>
#include <istream>
#include <ostream>
#include <string>

ConsoleUi::ConsoleUi(ConsoleAnswers answers, const FirmwareChoice& firmware, std::ostream& err,
                     std::istream& in)
    : answers_(std::move(answers)), firmware_(firmware), err_(err), in_(in) {}

void ConsoleUi::setStatus(const std::string& text) {
    if (answers_.verbose)
        lineOut() << text << std::endl;
}

void ConsoleUi::showMessage(const std::string& text, MessageKind kind) {
    if (kind == MessageKind::Error)
        failed_ = true;
    const std::string_view caption = MessageCaption(kind);
    if (caption.empty())
        lineOut() << text << std::endl;
    else
        lineOut() << caption << ": " << text << std::endl;
    // After the message that the mode could not be started, the stored InitGBPMode answer is
    // explained on its own line. For the busy answer, a hint is inserted before the line's last
    // character.
    if (text == kCantInitText) {
        std::string line = InitAnswerLine(initAnswer_);
        if (initAnswer_ == kPhoneBusyAnswer)
            line.insert(line.size() - 1, " (--wait SECONDS asks again)");
        lineOut() << line << std::endl;
    }
}

void ConsoleUi::showError(const std::string& text) {
    failed_ = true;
    lineOut() << "ERROR: " << text << std::endl;
}

bool ConsoleUi::confirm(const std::string& text) {
    // --yes answers without any prompt, even on a terminal.
    if (answers_.confirmed)
        return true;
    if (!answers_.interactive) {
        lineOut() << text << " Not confirmed: add --yes to answer OK. Cancelled." << std::endl;
        failed_ = true;
        return false;
    }
    // 'y' counts as OK as well. End of input returns nullopt, which falls through to Cancel and
    // marks the run failed.
    const auto answer = askLetter(text + " [o]k/[c]ancel: ", "oyc");
    if (answer == 'o' || answer == 'y')
        return true;
    failed_ = true;
    return false;
}

std::optional<std::string> ConsoleUi::chooseFile(FileDialog dialog) {
    const auto it = answers_.files.find(dialog);
    if (it != answers_.files.end())
        return it->second;
    // A dialog the command line has no FILE for counts as cancelled.
    failed_ = true;
    return std::nullopt;
}

// The command line names its folder as an argument and never opens a folder dialog.
std::optional<std::string> ConsoleUi::chooseFolder(FolderDialog) {
    failed_ = true;
    return std::nullopt;
}

ConversionAnswer ConsoleUi::askConversion() {
    if (answers_.conversion) {
        // A preset Cancel still marks the run failed, just as a typed one does.
        if (*answers_.conversion == ConversionAnswer::Cancel)
            failed_ = true;
        return *answers_.conversion;
    }
    if (!answers_.interactive) {
        lineOut()
            << "The file is a UFIF 2.0 program: add --convert to convert it to UFIF 2.1 for \""
            << firmware_.text << "\" or --no-convert to upload it unchanged. Cancelled."
            << std::endl;
        failed_ = true;
        return ConversionAnswer::Cancel;
    }
    const auto answer = askLetter("The file is a UFIF 2.0 program. Convert it to UFIF 2.1 for \"" +
                                      firmware_.text + "\"? [y]es/[n]o/[c]ancel: ",
                                  "ync");
    if (answer == 'y')
        return ConversionAnswer::Yes;
    if (answer == 'n')
        return ConversionAnswer::No;
    failed_ = true;
    return ConversionAnswer::Cancel;
}

std::optional<char> ConsoleUi::askLetter(const std::string& prompt, const std::string& letters) {
    for (;;) {
        lineOut() << prompt << std::flush;
        std::string line;
        if (!std::getline(in_, line))
            return std::nullopt;
        if (line.empty())
            continue;
        // Only the first character counts, lowercased: "OK" gives 'o' and "Cancel" gives 'c'. An
        // empty line, or a letter outside `letters`, asks again.
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(line[0])));
        if (letters.find(c) != std::string::npos)
            return c;
    }
}

void ConsoleUi::showReport(const std::vector<std::string>& lines) {
    for (const auto& line : lines)
        lineOut() << line << std::endl;
}

void ConsoleUi::openWithViewer(const std::string& path) {
    if (!answers_.openViewer)
        return;
    std::error_code ec;
    // The viewer gets an absolute path, resolved against the current directory; if that fails, the
    // path is passed on as given.
    const auto absolute = std::filesystem::absolute(PathFromUtf8(path), ec);
    OpenWithDesktopViewer(ec ? path : Utf8FromPath(absolute));
}

// A console has no grid, so there is nothing to redraw.
void ConsoleUi::repaintGrid() {}

std::ostream& ConsoleUi::lineOut() {
    if (progressShown_) {
        // A carriage return followed by ESC[K moves to the start of the line and erases it, so the
        // next text is not appended to the progress line.
        err_ << "\r\033[K";
        progressShown_ = false;
    }
    return err_;
}

void ConsoleUi::showProgressLine(const std::string& text) {
    if (!answers_.progress)
        return;
    // Erasing after the text clears what a longer earlier line left behind, e.g. "waiting for the
    // phone: 10 s" followed by "slot 1 of 3".
    err_ << "\r" << text << "\033[K" << std::flush;
    progressShown_ = true;
}

void ConsoleUi::showProgress(int done, int total) {
    showProgressLine("slot " + std::to_string(done) + " of " + std::to_string(total));
}

void ConsoleUi::showWaiting(int seconds) {
    showProgressLine("waiting for the phone: " + std::to_string(seconds) + " s");
}

// Clears the progress line, if one is shown, and flushes.
void ConsoleUi::endProgress() {
    lineOut().flush();
}
