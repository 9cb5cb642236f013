#pragma once

#include "app/QtUi.h"
#include "app/WindowOnDemand.h"
#include "settings/SettingsFile.h"
#include "slots/SlotTable.h"

#include <QMainWindow>

#include <functional>

struct CommandContext;
class SettingsStore;
class BevelPanel;
class QAction;
class QCheckBox;
class QComboBox;
class QFileDialog;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QStatusBar;
class SlotGridView;
class TAboutBox;
class TExpertsForm;
class TIconForm;
class TPrefForm;

// The main window: the button panel, the slot grid and the status bar. Every
// button and action runs its command through RunCommand, so a command started
// while another one waits in a message box is ignored.
class TForm1 : public QMainWindow {
    Q_OBJECT
  public:
    TForm1(CommandContext& ctx, SettingsStore& settings, QWidget* parent = nullptr);

    // The windows created after the main window; the dialogs may be created
    // when first opened. The grid is built here, as it draws the pictures of
    // the icon list.
    struct Windows {
        WindowOnDemand<TAboutBox> aboutBox;
        WindowOnDemand<TPrefForm> prefForm;
        WindowOnDemand<TExpertsForm> expertsForm;
        TIconForm* iconForm = nullptr;
    };
    void attachWindows(const Windows& windows);
    // Opens the "Phone link library" dialog (set by RunManager, which owns the library).
    std::function<void()> onPhoneLinkLibrary;

    // The status text, the grid and the file dialogs, for the Ui.
    QtUiWindows uiWindows() const;
    // The file dialog for a choice, created on its first use.
    QFileDialog* fileDialogFor(FileDialog dialog);

    // Settings file -> window bounds, port, ranges, firmware, grid, table and
    // the Options edits.
    void LoadSettings();
    // Window bounds, port, ranges and firmware -> settings file.
    void SaveSettings();

  protected:
    // While a command waits in a box or dialog, the mouse and the keyboard do
    // nothing in this window but bring the box forward.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QAction* menuItemFor(const char* name, QAction* action);
    QAction* makeAction(const char* name, const char* caption, std::function<void()> command);
    QPushButton* makeButton(const char* name, const char* caption, const QRect& place,
                            std::function<void()> command);
    void runCommand(const std::function<void()>& command);
    // True (after bringing the open box forward, with a beep) when a command runs.
    bool refuseWhileCommandRuns();
    void runSlotCommand(void (*command)(CommandContext&, SlotAddress));
    void Button2Click();
    void Button3Click();
    void Button7Click();
    void DrawGrid1MouseUp(const QPoint& globalPos);
    // The stored bounds, moved and if need be shrunk so that the window and
    // its frame lie whole on the screen's available area.
    void placeOnScreen();

    CommandContext& ctx_;
    SettingsStore& settings_;
    Windows windows_;
    bool closeWanted_ = false;
    WindowBounds storedBounds_;
    // Where placeOnScreen put the client area.
    QRect placed_;
    bool frameChecked_ = false;

    BevelPanel* Panel1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    SlotGridView* DrawGrid1 = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel* statusText_ = nullptr;
    QLabel* waitingText_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QObject* ActionList1 = nullptr;
    QAction* RefreshAction = nullptr;
    QAction* ClearAction = nullptr;
    QAction* UploadAction = nullptr;
    QAction* PlayGIFAction = nullptr;
    QAction* DownloadAction = nullptr;
    QAction* GetPrefAction = nullptr;
    QAction* SetPrefAction = nullptr;
    QAction* ConvertAction = nullptr;
    QAction* UploadLZOAction = nullptr;
    QAction* BackupAction = nullptr;
    QAction* RestoreAction = nullptr;
    QAction* PhoneLinkAction = nullptr;
    QFileDialog* OpenDialog1 = nullptr;
    QFileDialog* SaveDialog1 = nullptr;
    QFileDialog* OpenDialog2 = nullptr;
};
