#include "app/MainWindow.h"

#include "app/AboutBox.h"
#include "app/BevelPanel.h"
#include "app/ExpertsForm.h"
#include "app/MessageBoxes.h"
#include "appstate/Command.h"
#include "backup/BackupCommands.h"
#include "common/Version.h"
#include "forms/FormFont.h"
#include "forms/FormPlacement.h"
#include "forms/PrefForm.h"
#include "grid/IconForm.h"
#include "grid/SlotGridView.h"
#include "modext/LibraryListMerge.h"
#include "modext/PrefActions.h"
#include "modext/Prg3LibraryUpload.h"
#include "modext/SectionTotal.h"
#include "modext/ServiceSlot.h"
#include "modext/Ufif2LibraryUpload.h"
#include "settings/SettingsStore.h"
#include "slots/SlotMenuRules.h"
#include "transfer/SlotScan.h"
#include "transfer/TransferCommands.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QFileDialog* fileDialog(QWidget* parent, const char* name, QFileDialog::AcceptMode mode) {
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName(name);
    dialog->setAcceptMode(mode);
    // Like the manager's dialogs always were: any name may be typed, and an
    // existing file is replaced without a question.
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    return dialog;
}

} // namespace

TForm1::TForm1(CommandContext& ctx, SettingsStore& settings, QWidget* parent)
    : QMainWindow(parent), ctx_(ctx), settings_(settings) {
    setObjectName("Form1");
    setWindowTitle(kProductTitle);
    setFont(FormFont());
    const FormScale scale(this);

    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setCentralWidget(client);

    Panel1 = new BevelPanel(client);
    Panel1->setObjectName("Panel1");
    Panel1->setFixedHeight(scale(81));
    column->addWidget(Panel1);

    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->addItems({"COM1", "COM2", "COM3", "COM4"});
    ComboBox1->setGeometry(scale(QRect(8, 8, 81, 21)));
    ComboBox1->setCurrentIndex(ctx_.state.portIndex);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this,
            [this](int index) { ctx_.state.portIndex = index; });

    makeButton("Button1", "Full Refresh", QRect(8, 32, 79, 25), [this] { Button1Click(ctx_); });

    CheckBox1 = new QCheckBox("Additional info in full refresh", Panel1);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->setGeometry(scale(QRect(8, 59, 153, 17)));
    // The fallback faces are a little wider than the original bitmap font;
    // narrowed slightly, the caption fits the box's fixed width.
    QFont narrow = CheckBox1->font();
    narrow.setStretch(QFont::SemiCondensed);
    CheckBox1->setFont(narrow);
    CheckBox1->setChecked(ctx_.state.readHeaders);
    connect(CheckBox1, &QCheckBox::toggled, this,
            [this](bool checked) { ctx_.state.readHeaders = checked; });

    makeButton("Button7", "Options", QRect(91, 4, 105, 25), [this] { Button7Click(); });
    auto* button3 = new QPushButton("RAZu Preferences", Panel1);
    button3->setObjectName("Button3");
    button3->setGeometry(scale(QRect(91, 32, 105, 25)));
    connect(button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    makeButton("Button6", "PRG3 library upload", QRect(200, 4, 113, 25),
               [this] { Button6Click(ctx_); });
    makeButton("Button5", "UFIF2 library upload", QRect(200, 32, 113, 25),
               [this] { Button5Click(ctx_); });
    // About needs no phone, so it opens also while a command waits in a message box.
    auto* button2 = new QPushButton("About", Panel1);
    button2->setObjectName("Button2");
    button2->setGeometry(scale(QRect(266, 60, 47, 17)));
    connect(button2, &QPushButton::clicked, this, &TForm1::Button2Click);

    // The service commands: never shown.
    makeButton("Button4", "SummSize 18", QRect(184, 5, 79, 17), [this] {
        Button4Click(ctx_);
    })->hide();
    makeButton("Button8", "Button8", QRect(200, 60, 63, 17), [this] {
        Button8Click(ctx_);
    })->hide();
    makeButton("Button9", "U", QRect(157, 60, 20, 17), [this] { Button9Click(ctx_); })->hide();
    makeButton("Button10", "C", QRect(178, 60, 20, 17), [this] { ButtonCli(ctx_); })->hide();

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName("StatusBar");
    StatusBar->setFixedHeight(scale(19));
    statusText_ = new QLabel(StatusBar);
    statusText_->setObjectName("SimpleText");
    StatusBar->addWidget(statusText_, 1);
    // Right of the status text, only while a command shows its progress.
    waitingText_ = new QLabel(StatusBar);
    waitingText_->setObjectName("WaitingText");
    waitingText_->hide();
    StatusBar->addPermanentWidget(waitingText_);
    progressBar_ = new QProgressBar(StatusBar);
    progressBar_->setObjectName("ProgressBar");
    progressBar_->setTextVisible(false);
    progressBar_->setFixedSize(scale(QSize(100, 12)));
    progressBar_->hide();
    StatusBar->addPermanentWidget(progressBar_);
    setStatusBar(StatusBar);

    ActionList1 = new QObject(this);
    ActionList1->setObjectName("ActionList1");
    auto slotAction = [this](const char* name, const char* caption,
                             void (*command)(CommandContext&, SlotAddress)) {
        return makeAction(name, caption, [this, command] { runSlotCommand(command); });
    };
    RefreshAction = slotAction("RefreshAction", "Refresh", RefreshActionExecute);
    ClearAction = slotAction("ClearAction", "Clear", ClearActionExecute);
    UploadAction = slotAction("UploadAction", "Upload", UploadActionExecute);
    PlayGIFAction = slotAction("PlayGIFAction", "Play GIF", PlayGIFActionExecute);
    DownloadAction = slotAction("DownloadAction", "Download", DownloadActionExecute);
    GetPrefAction = makeAction("GetPrefAction", "Get Preferences",
                               [this] { runCommand([this] { GetPrefActionExecute(ctx_); }); });
    SetPrefAction = makeAction("SetPrefAction", "SetPrefAction",
                               [this] { runCommand([this] { SetPrefActionExecute(ctx_); }); });
    ConvertAction = slotAction("ConvertAction", "Convert to UFIF2.1", ConvertActionExecute);
    UploadLZOAction =
        slotAction("UploadLZOAction", "Upload LZO-Compressed", UploadLZOActionExecute);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    const std::pair<const char*, QAction*> items[] = {
        {"Refresh1", RefreshAction},        {"Upload1", UploadAction},
        {"LZOCompress1", UploadLZOAction},  {"Clear1", ClearAction},
        {"Download1", DownloadAction},      {"PlayGIF1", PlayGIFAction},
        {"ConverttoUFIF211", ConvertAction}};
    for (const auto& [name, action] : items)
        PopupMenu1->addAction(menuItemFor(name, action));

    // Whole-phone commands: enabled whenever the menu opens.
    BackupAction = makeAction("BackupAction", "Back up phone...",
                              [this] { runCommand([this] { BackupActionExecute(ctx_); }); });
    RestoreAction = makeAction("RestoreAction", "Restore phone...",
                               [this] { runCommand([this] { RestoreActionExecute(ctx_); }); });
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(menuItemFor("BackupPhone1", BackupAction));
    PopupMenu1->addAction(menuItemFor("RestorePhone1", RestoreAction));
    // Which phone link library the commands use; not a command itself.
    PhoneLinkAction = makeAction("PhoneLinkAction", "Phone link library...", [this] {
        if (onPhoneLinkLibrary)
            onPhoneLinkLibrary();
    });
    PopupMenu1->addAction(menuItemFor("PhoneLinkLibrary1", PhoneLinkAction));

    // Whatever the person does in this window while a command waits for an
    // answer is refused (see eventFilter).
    qApp->installEventFilter(this);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (!ctx_.state.commandRunning || !watched->isWidgetType())
        return QMainWindow::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    // About needs no phone, so it opens also while a command waits in a box.
    if (widget->window() != this || widget->objectName() == QLatin1String("Button2"))
        return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
        BringOpenBoxForward();
        return true;
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return true;
    default:
        return QMainWindow::eventFilter(watched, event);
    }
}

QFileDialog* TForm1::fileDialogFor(FileDialog dialog) {
    switch (dialog) {
    case FileDialog::Open1:
        if (!OpenDialog1)
            OpenDialog1 = fileDialog(this, "OpenDialog1", QFileDialog::AcceptOpen);
        return OpenDialog1;
    case FileDialog::Open2:
        if (!OpenDialog2)
            OpenDialog2 = fileDialog(this, "OpenDialog2", QFileDialog::AcceptOpen);
        return OpenDialog2;
    case FileDialog::Save1:
        if (!SaveDialog1)
            SaveDialog1 = fileDialog(this, "SaveDialog1", QFileDialog::AcceptSave);
        return SaveDialog1;
    }
    return nullptr;
}

void TForm1::attachWindows(const Windows& windows) {
    windows_ = windows;
    DrawGrid1 = new SlotGridView(ctx_.state, *windows.iconForm, centralWidget());
    DrawGrid1->setObjectName("DrawGrid1");
    centralWidget()->layout()->addWidget(DrawGrid1);
    connect(DrawGrid1, &SlotGridView::contextMenuWanted, this, &TForm1::DrawGrid1MouseUp);
}

QtUiWindows TForm1::uiWindows() const {
    QtUiWindows w;
    w.status = statusText_;
    w.progress = progressBar_;
    w.waiting = waitingText_;
    w.grid = DrawGrid1;
    w.fileDialog = [form = const_cast<TForm1*>(this)](FileDialog dialog) {
        return form->fileDialogFor(dialog);
    };
    return w;
}

// A menu item bound to an action: it shows the action's caption and enabled
// state and runs the action when chosen.
QAction* TForm1::menuItemFor(const char* name, QAction* action) {
    auto* item = new QAction(action->text(), PopupMenu1);
    item->setObjectName(name);
    auto follow = [item, action] {
        item->setText(action->text());
        item->setEnabled(action->isEnabled());
    };
    follow();
    connect(action, &QAction::changed, item, follow);
    connect(item, &QAction::triggered, action, &QAction::trigger);
    return item;
}

QAction* TForm1::makeAction(const char* name, const char* caption, std::function<void()> command) {
    auto* action = new QAction(caption, ActionList1);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, [command = std::move(command)] { command(); });
    return action;
}

QPushButton* TForm1::makeButton(const char* name, const char* caption, const QRect& place,
                                std::function<void()> command) {
    auto* button = new QPushButton(caption, Panel1);
    button->setObjectName(name);
    button->setGeometry(FormScale(this)(place));
    connect(button, &QPushButton::clicked, this,
            [this, command = std::move(command)] { runCommand(command); });
    return button;
}

void TForm1::runCommand(const std::function<void()>& command) {
    if (refuseWhileCommandRuns())
        return;
    RunCommand(ctx_, command);
    if (closeWanted_)
        close();
}

bool TForm1::refuseWhileCommandRuns() {
    if (!ctx_.state.commandRunning)
        return false;
    // Show the person what to answer first.
    BringOpenBoxForward();
    return true;
}

void TForm1::runSlotCommand(void (*command)(CommandContext&, SlotAddress)) {
    runCommand(
        [this, command] { command(ctx_, SlotForRow(ctx_.state.ranges, ctx_.state.currentRow)); });
}

void TForm1::Button2Click() {
    windows_.aboutBox.get()->exec();
}

void TForm1::Button3Click() {
    // The dialog reads the preferences itself when it is shown; only the
    // write after "Update" is a command of this window.
    if (refuseWhileCommandRuns())
        return;
    if (windows_.prefForm.get()->exec() == QDialog::Accepted)
        runCommand([this] { SetPrefActionExecute(ctx_); });
    else if (closeWanted_) // asked for while the dialog read the preferences
        close();
}

void TForm1::Button7Click() {
    SaveSettings();
    TExpertsForm* options = windows_.expertsForm.get();
    if (options->exec() == QDialog::Accepted) {
        ctx_.state.ranges = options->acceptedRanges();
        SaveSettings();
    }
    LoadSettings();
}

void TForm1::DrawGrid1MouseUp(const QPoint& globalPos) {
    const int row = ctx_.state.currentRow;
    if (row < 0 || row >= kSlotTableSize)
        return;
    const SlotMenuEntries entries = SlotMenuRules(ctx_.state.table[static_cast<size_t>(row)]);
    RefreshAction->setEnabled(entries.refresh);
    UploadAction->setEnabled(entries.upload);
    UploadLZOAction->setEnabled(entries.uploadLzo);
    ClearAction->setEnabled(entries.clear);
    DownloadAction->setEnabled(entries.download);
    PlayGIFAction->setEnabled(entries.playGif);
    ConvertAction->setEnabled(entries.convert);
    PopupMenu1->popup(globalPos);
}

void TForm1::LoadSettings() {
    const StoredSettings stored = settings_.load(ctx_.ui);
    // The stored bounds are those of the window's client area, as saved: the
    // frame's place is known only once the window manager has framed the
    // window, and restoring the frame's place as the client's would move the
    // window by the frame at every start.
    storedBounds_ = stored.form;
    placeOnScreen();
    ApplySettings(ctx_.state, stored);
    ComboBox1->setCurrentIndex(ctx_.state.portIndex);
    if (DrawGrid1) {
        // The row count decides whether a scroll bar takes part of the width.
        DrawGrid1->resetRowCount();
        DrawGrid1->fitMiddleColumn();
        DrawGrid1->viewport()->update();
    }
    // A dialog not created yet shows the settings when it is.
    if (TExpertsForm* options = windows_.expertsForm.created())
        options->showSettings();
}

void TForm1::SaveSettings() {
    // Bounds fitted to a smaller screen are not the person's choice: they
    // stay as stored until the person moves or sizes the window.
    // Sizes are stored as the layout gives them, in pixels at 96 dpi.
    const QRect client = geometry();
    const qreal ratio = FormScale(this).ratio();
    const WindowBounds bounds = client == placed_ ? storedBounds_
                                                  : WindowBounds{client.top(), client.left(),
                                                                 qRound(client.width() / ratio),
                                                                 qRound(client.height() / ratio)};
    settings_.save(CaptureSettings(ctx_.state, bounds), ctx_.ui);
}

void TForm1::placeOnScreen() {
    const FormScale scale(this);
    // Stored numbers far beyond any screen are cut before they are used.
    static constexpr int32_t kFar = 1 << 20;
    const auto far = [](int32_t value) { return std::clamp(value, -kFar, kFar); };
    const QRect wanted(far(storedBounds_.Left), far(storedBounds_.Top),
                       scale(far(storedBounds_.Width)), scale(far(storedBounds_.Height)));
    const QScreen* onScreen = QGuiApplication::screenAt(wanted.center());
    if (!onScreen)
        onScreen = screen();
    placed_ = FitOnScreen(wanted, CentreOnShow::FrameOf(this), onScreen->availableGeometry());
    setGeometry(placed_);
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A window restored from the task bar is shown again too; that is no FormShow.
    if (!event->spontaneous())
        LoadSettings();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Nothing is cut off mid-write: the window closes when the command ends.
    if (ctx_.state.commandRunning) {
        closeWanted_ = true;
        event->ignore();
        return;
    }
    SaveSettings();
    QMainWindow::closeEvent(event);
}

void TForm1::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // The window manager's frame is known once it has framed the window; a
    // frame that leaves the screen moves the window once more.
    if (frameChecked_ || !isVisible() || frameGeometry() == geometry())
        return;
    frameChecked_ = true;
    if (geometry() == placed_ && !screen()->availableGeometry().contains(frameGeometry()))
        placeOnScreen();
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (DrawGrid1)
        DrawGrid1->fitMiddleColumn();
}
