/*
 * QtUi carries out the manager's calls to the person (status text, messages, confirmations, file
 * and folder choices, the conversion question, the report and progress) on the Qt windows that
 * attach hands it. A call whose window is missing does nothing or answers with no choice. Every
 * box first hides the progress display, and file and folder choices remember the last path for the
 * next time.
 */
#include "app/QtUi.h"

#include "app/MessageBoxes.h"
#include "common/Texts.h"
#include "forms/BadAddrForm.h"
#include "forms/FolderChoiceDialog.h"
#include "forms/OKBottomDlg.h"
#include "grid/SlotGridView.h"
#include "phonelink/InitAnswer.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QUrl>

void QtUi::attach(const QtUiWindows& w) {
    status_ = w.status;
    progress_ = w.progress;
    waiting_ = w.waiting;
    grid_ = w.grid;
    question_ = w.question;
    report_ = w.report;
    fileDialog_ = w.fileDialog;
}

void QtUi::setStatus(const std::string& text) {
    if (!status_)
        return;
    status_->setText(QString::fromStdString(text));
    // The phone calls that follow block the event loop; show the text before them.
    status_->repaint();
}

// The extra line depends on initAnswer_, which the InitGBPMode wrapper in RunManager sets on each
// open; with an answer of 0 the text is shown unchanged.
void QtUi::showMessage(const std::string& text, MessageKind kind) {
    endProgress();
    const std::string_view caption = MessageCaption(kind);
    // A session that could not be opened says why on a second line, once
    // the phone link has answered.
    const std::string shown = text == kCantInitText && initAnswer_ != 0
                                  ? text + "\n" + InitAnswerLine(initAnswer_)
                                  : text;
    ShowOwnerlessMessage(QString::fromStdString(shown),
                         QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
}

void QtUi::showError(const std::string& text) {
    endProgress();
    ShowOwnerlessMessage(QString::fromStdString(text), "Adeduze", QMessageBox::Critical);
}

bool QtUi::confirm(const std::string& text) {
    endProgress();
    QMessageBox box(QMessageBox::Question, "Confirm", QString::fromStdString(text),
                    QMessageBox::Ok | QMessageBox::Cancel);
    ShapeMessageBox(box);
    // Every confirmation guards something that would be overwritten: Enter
    // alone must not do it.
    box.setDefaultButton(QMessageBox::Cancel);
    // Closing the box with Escape or its close button also gives false, as only Ok counts.
    return box.exec() == QMessageBox::Ok;
}

// The dialog's enum value indexes lastChosen_, so each file dialog remembers its own last file and
// preselects it. Each dialog starts in the current directory.
std::optional<std::string> QtUi::chooseFile(FileDialog dialog) {
    const auto i = static_cast<size_t>(dialog);
    QFileDialog* fileDialog = fileDialog_ ? fileDialog_(dialog) : nullptr;
    if (!fileDialog)
        return std::nullopt;
    fileDialog->setDirectory(QDir::current());
    if (!lastChosen_[i].isEmpty())
        fileDialog->selectFile(lastChosen_[i]);
    if (fileDialog->exec() != QDialog::Accepted || fileDialog->selectedFiles().isEmpty())
        return std::nullopt;
    lastChosen_[i] = QFileInfo(fileDialog->selectedFiles().constFirst()).absoluteFilePath();
    // Moving the current directory to the chosen file's folder makes the next dialog of any kind
    // open there.
    QDir::setCurrent(QFileInfo(lastChosen_[i]).absolutePath());
    return lastChosen_[i].toStdString();
}

std::optional<std::string> QtUi::chooseFolder(FolderDialog dialog) {
    // Backup and restore share lastBackup_. After backing up to /data/b1, the next backup opens in
    // /data and the next restore opens in /data/b1.
    const bool backup = dialog == FolderDialog::Backup;
    FolderChoiceDialog chooser(backup ? QStringLiteral("Back up phone to folder")
                                      : QStringLiteral("Restore phone from folder"),
                               backup);
    // A backup opens beside the last backup, a restore at it.
    if (lastBackup_.isEmpty())
        chooser.setDirectory(QDir::current());
    else
        chooser.setDirectory(backup ? QFileInfo(lastBackup_).absolutePath() : lastBackup_);
    if (chooser.exec() != QDialog::Accepted || chooser.chosenFolder().isEmpty())
        return std::nullopt;
    lastBackup_ = chooser.chosenFolder();
    return lastBackup_.toStdString();
}

ConversionAnswer QtUi::askConversion() {
    // With no question window the answer is Cancel, so no conversion is done.
    TOKBottomDlg* question = question_.get();
    return question ? question->ask() : ConversionAnswer::Cancel;
}

void QtUi::showReport(const std::vector<std::string>& lines) {
    if (TBadAddrForm* report = report_.get())
        report->showLines(lines);
}

void QtUi::openWithViewer(const std::string& path) {
    QDesktopServices::openUrl(
        QUrl::fromLocalFile(QFileInfo(QString::fromStdString(path)).absoluteFilePath()));
}

void QtUi::repaintGrid() {
    if (grid_)
        grid_->repaintNow();
}

void QtUi::showProgress(int done, int total) {
    // A total of 0 is ignored because the range (0, 0) would turn the bar into the busy bar of
    // showWaiting.
    if (!progress_ || total <= 0)
        return;
    if (waiting_)
        waiting_->hide();
    progress_->setRange(0, total);
    progress_->setValue(done);
    progress_->show();
}

void QtUi::showWaiting(int seconds) {
    if (!progress_ || !waiting_)
        return;
    // A busy bar: it moves without a known end.
    progress_->setRange(0, 0);
    progress_->show();
    // The seconds appear beside the bar. showProgress hides this label again once counted progress
    // resumes.
    waiting_->setText(QString("%1 s").arg(seconds));
    waiting_->show();
}

void QtUi::endProgress() {
    if (progress_)
        progress_->hide();
    if (waiting_)
        waiting_->hide();
}
