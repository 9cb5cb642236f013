#pragma once

#include <functional>

#include "app/WindowOnDemand.h"
#include "common/Ui.h"

#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>

class QFileDialog;
class QLabel;
class QProgressBar;
class SlotGridView;
class TBadAddrForm;
class TOKBottomDlg;

// The windows through which the desktop manager talks to the person. They are
// created after the Ui (the commands' context needs it first) and attached here.
struct QtUiWindows {
    QLabel* status = nullptr;
    // Beside the status text: the command's progress and a call's seconds.
    QProgressBar* progress = nullptr;
    QLabel* waiting = nullptr;
    SlotGridView* grid = nullptr;
    WindowOnDemand<TOKBottomDlg> question;
    WindowOnDemand<TBadAddrForm> report;
    // The file dialog for a choice; the window creates each on first use,
    // since creating them costs more than the rest of the start-up.
    std::function<QFileDialog*(FileDialog)> fileDialog;
};

// The Ui of the desktop manager. Message boxes have no owner window, so the
// main window stays usable while one is open; the file dialogs make the chosen
// file's folder the current directory and start with their last choice.
class QtUi : public Ui {
  public:
    void attach(const QtUiWindows& windows);
    // What the last InitGBPMode answered, told on a second line after
    // "Can't Init GPB Mode".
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
    void showProgress(int done, int total) override;
    void showWaiting(int seconds) override;
    void endProgress() override;

  private:
    QPointer<QLabel> status_;
    QPointer<QProgressBar> progress_;
    QPointer<QLabel> waiting_;
    QPointer<SlotGridView> grid_;
    WindowOnDemand<TOKBottomDlg> question_;
    WindowOnDemand<TBadAddrForm> report_;
    std::function<QFileDialog*(FileDialog)> fileDialog_;
    std::array<QString, 3> lastChosen_;
    // The folder of the last backup made or restored.
    QString lastBackup_;
    int32_t initAnswer_ = 0;
};
