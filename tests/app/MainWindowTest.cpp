/*
 * Drives the manager's main window through the shared fixture and checks its designed layout, its
 * slot menu and commands, where its dialogs appear, and what it reads from and writes to the
 * settings file. Each test either uses the fixture's form1 with its attached dialogs or builds its
 * own TForm1 on the same context and settings store. Tests set up a case by changing AppState
 * fields directly, then click buttons or trigger actions. Phone traffic is checked through
 * phone.calls and the scripted Ui's recorded events. Work inside a modal dialog is queued with
 * whileModal before the click that opens it.
 */
#include "tests/app/ManagerFixture.h"
#include "tests/support/HangGuard.h"

#include "common/Version.h"
#include "forms/FormFont.h"
#include "grid/SlotGridView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Combines gtest with ManagerFixture, so each test gets a fresh temporary folder, state, fake
// phone and window.
class MainWindowTest : public ::testing::Test, public ManagerFixture {
  protected:
    // Finds a control by object name anywhere under form1. A missing one records a failure naming
    // it but still returns null, so a caller that relies on the result needs its own ASSERT, as
    // the button loop does.
    template <typename T> T* main(const char* name) {
        T* c = form1.findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Same lookup under the Options dialog, which holds the four range edits and the firmware
    // combo.
    template <typename T> T* options(const char* name) {
        T* c = expertsForm.findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    SlotGridView* grid() { return main<SlotGridView>("DrawGrid1"); }
    // The row count is one more than the slot count, e.g. the default 21 big plus 5 small slots
    // gives 27.
    int gridRows() { return grid()->gridRowCount(); }

    // "Options", with `inside` run while the dialog is open.
    void useOptions(std::function<void()> inside) {
        // whileModal queues `inside` on a zero-delay timer before the click, so it runs inside the
        // dialog's own event loop once the dialog is open. Queued after the click, it would only
        // run once the dialog had closed.
        whileModal([this] { main<QPushButton>("Button7")->click(); }, std::move(inside));
    }
    // The order is first big, last big, first small, last small. With the defaults FirstBig=9,
    // BigSlots=21, FirstSmall=10 and SmallSlots=5, the edits show 9, 9+21-1=29, 10 and 10+5-1=14.
    void setEdits(const char* b1, const char* b2, const char* s1, const char* s2) {
        options<QLineEdit>("BSME1")->setText(b1);
        options<QLineEdit>("BSME2")->setText(b2);
        options<QLineEdit>("SSME1")->setText(s1);
        options<QLineEdit>("SSME2")->setText(s2);
    }
    std::vector<QString> edits() {
        return {options<QLineEdit>("BSME1")->text(), options<QLineEdit>("BSME2")->text(),
                options<QLineEdit>("SSME1")->text(), options<QLineEdit>("SSME2")->text()};
    }
    // Right-clicks inside the grid's viewport, where the slot menu is requested; tests then check
    // whether the menu became visible.
    void rightClickGrid() {
        QTest::mouseClick(grid()->viewport(), Qt::RightButton, {}, QPoint(40, 40));
    }
};

TEST_F(MainWindowTest, ControlsAsDesigned) {
    EXPECT_EQ(form1.objectName(), "Form1");
    EXPECT_EQ(form1.windowTitle(), kProductTitle);
    EXPECT_EQ(form1.font(), FormFont()); // its face: FormFontTest
    EXPECT_EQ(form1.font().pointSize(), 8);
    // Bounds are relative to Panel1, which is checked as each button's parent.
    const struct {
        const char* name;
        QRect bounds;
        const char* caption;
        bool visible;
    } buttons[] = {
        {"Button1", {8, 32, 79, 25}, "Full Refresh", true},
        {"Button7", {91, 4, 105, 25}, "Options", true},
        {"Button3", {91, 32, 105, 25}, "RAZu Preferences", true},
        {"Button6", {200, 4, 113, 25}, "PRG3 library upload", true},
        {"Button5", {200, 32, 113, 25}, "UFIF2 library upload", true},
        {"Button2", {266, 60, 47, 17}, "About", true},
        {"Button4", {184, 5, 79, 17}, "SummSize 18", false},
        {"Button8", {200, 60, 63, 17}, "Button8", false},
        {"Button9", {157, 60, 20, 17}, "U", false},
        {"Button10", {178, 60, 20, 17}, "C", false},
    };
    // isVisible is true only once the top-level window is shown, so the window is shown before the
    // visible flags are compared.
    form1.show();
    auto* panel = main<QWidget>("Panel1");
    for (const auto& b : buttons) {
        auto* button = main<QPushButton>(b.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->parentWidget(), panel) << b.name;
        EXPECT_EQ(button->geometry(), b.bounds) << b.name;
        EXPECT_EQ(button->text(), b.caption) << b.name;
        EXPECT_EQ(button->isVisible(), b.visible) << b.name;
    }
    auto* ports = main<QComboBox>("ComboBox1");
    EXPECT_EQ(ports->geometry(), QRect(8, 8, 81, 21));
    EXPECT_FALSE(ports->isEditable());
    // The count is asserted first because the loop below indexes items 0 to 3.
    ASSERT_EQ(ports->count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ports->itemText(i), QString("COM%1").arg(i + 1));
    // Index 0 is the item "COM1".
    EXPECT_EQ(ports->currentIndex(), 0);
    auto* headers = main<QCheckBox>("CheckBox1");
    EXPECT_EQ(headers->geometry(), QRect(8, 59, 153, 17));
    EXPECT_EQ(headers->text(), "Additional info in full refresh");
    EXPECT_TRUE(headers->isChecked());

    // Panel on top, grid below it, status bar at the bottom.
    EXPECT_EQ(panel->geometry().top(), 0);
    EXPECT_EQ(panel->height(), 81);
    EXPECT_EQ(panel->width(), form1.width());
    auto* status = main<QStatusBar>("StatusBar");
    EXPECT_EQ(status->height(), 19);
    // QRect::bottom is top+height-1, so a bottom of height-1 puts the status bar flush with the
    // window's lower edge.
    EXPECT_EQ(status->geometry().bottom(), form1.height() - 1);
    // The grid is mapped into form1's coordinates because its own geometry is relative to its
    // parent.
    const QRect gridPlace(grid()->mapTo(&form1, QPoint(0, 0)), grid()->size());
    EXPECT_EQ(gridPlace.top(), 81);
    // The +1 follows from the same bottom rule: the grid ends on the row just above the status
    // bar, with no gap.
    EXPECT_EQ(gridPlace.bottom() + 1, status->geometry().top());
    EXPECT_EQ(gridPlace.width(), form1.width());

    const std::pair<const char*, const char*> actions[] = {
        {"RefreshAction", "Refresh"},
        {"ClearAction", "Clear"},
        {"UploadAction", "Upload"},
        {"PlayGIFAction", "Play GIF"},
        {"DownloadAction", "Download"},
        {"GetPrefAction", "Get Preferences"},
        {"SetPrefAction", "SetPrefAction"},
        {"ConvertAction", "Convert to UFIF2.1"},
        {"UploadLZOAction", "Upload LZO-Compressed"},
    };
    // Actions are searched for under ActionList1 only, so each must be owned by that object.
    auto* actionList = main<QObject>("ActionList1");
    for (const auto& [name, caption] : actions) {
        auto* action = actionList->findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        // SetPrefAction's caption is its own object name.
        EXPECT_EQ(action->text(), caption);
    }
    QStringList menu, captions;
    for (QAction* item : main<QMenu>("PopupMenu1")->actions()) {
        menu << item->objectName();
        captions << item->text();
    }
    // The whole-phone entries after a separator (no name, no caption).
    EXPECT_EQ(menu, QStringList({"Refresh1", "Upload1", "LZOCompress1", "Clear1", "Download1",
                                 "PlayGIF1", "ConverttoUFIF211", "", "BackupPhone1",
                                 "RestorePhone1", "PhoneLinkLibrary1"}));
    EXPECT_EQ(captions,
              QStringList({"Refresh", "Upload", "Upload LZO-Compressed", "Clear", "Download",
                           "Play GIF", "Convert to UFIF2.1", "", "Back up phone...",
                           "Restore phone...", "Phone link library..."}));
    // Position 7 is the separator. Later tests reach entries by position (3 is Clear1, 8 to 10 the
    // whole-phone entries), so they depend on this order.
    EXPECT_TRUE(main<QMenu>("PopupMenu1")->actions()[7]->isSeparator());
    // Each file dialog is requested once through fileDialogFor before being looked up by name.
    for (FileDialog dialog : {FileDialog::Open1, FileDialog::Open2, FileDialog::Save1})
        form1.fileDialogFor(dialog);
    EXPECT_EQ(main<QFileDialog>("OpenDialog1")->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(main<QFileDialog>("OpenDialog2")->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(main<QFileDialog>("SaveDialog1")->acceptMode(), QFileDialog::AcceptSave);
    form1.close();
}

// Covers a large, a tiny and the default size. At 120x90 the viewport can be narrower than columns
// 0 and 2 together, so the expected middle width is clamped at zero.
TEST_F(MainWindowTest, HiddenButtonsStayHiddenAndTheMiddleColumnFills) {
    form1.show();
    for (QSize size : {QSize(1000, 700), QSize(120, 90), QSize(330, 420)}) {
        form1.resize(size);
        // Lets the resize and the grid's relayout be delivered before widths and visibility are
        // read.
        QApplication::processEvents();
        for (const char* name : {"Button4", "Button8", "Button9", "Button10"})
            EXPECT_FALSE(main<QPushButton>(name)->isVisible()) << name << " at " << size.width();
        const int rest =
            grid()->viewport()->width() - grid()->columnWidth(0) - grid()->columnWidth(2);
        EXPECT_EQ(grid()->columnWidth(1), std::max(0, rest)) << size.width();
    }
    form1.close();
}

TEST_F(MainWindowTest, TheSlotMenuOpensOnlyAfterACommand) {
    form1.show();
    auto* menu = main<QMenu>("PopupMenu1");
    rightClickGrid();
    // Before slotMenuEnabled is set, a right-click opens nothing.
    EXPECT_FALSE(menu->isVisible());

    // After a command, for a UFIF 2.0 program in the selected row.
    state.slotMenuEnabled = true;
    state.currentRow = 2;
    state.table[2].Kind = SlotKind::Program;
    state.table[2].FormatTag = 0x20000000;
    rightClickGrid();
    EXPECT_TRUE(menu->isVisible());
    QStringList enabled;
    for (QAction* action : menu->actions())
        if (action->isEnabled() && !action->isSeparator())
            enabled << action->objectName();
    EXPECT_EQ(enabled, QStringList({"Refresh1", "Upload1", "LZOCompress1", "Clear1", "Download1",
                                    "ConverttoUFIF211", "BackupPhone1", "RestorePhone1",
                                    "PhoneLinkLibrary1"}));
    // The menu is hidden before closing so it does not outlive the window it pops up over.
    menu->hide();
    form1.close();
}

TEST_F(MainWindowTest, TheWholePhoneEntriesAreAlwaysEnabledAndRunTheirCommands) {
    form1.show();
    auto* menu = main<QMenu>("PopupMenu1");
    state.slotMenuEnabled = true;
    state.currentRow = 1; // an empty slot: Clear, Download, Play GIF and Convert disabled
    rightClickGrid();
    ASSERT_TRUE(menu->isVisible());
    // Entry 3 is Clear1, disabled for the empty slot, while entries 8 and 9 stay enabled.
    EXPECT_FALSE(menu->actions()[3]->isEnabled());
    EXPECT_TRUE(menu->actions()[8]->isEnabled());
    EXPECT_TRUE(menu->actions()[9]->isEnabled());
    menu->hide();

    // Chosen from the menu, the entry runs its command: here the folder dialog, cancelled.
    ui.folders = {std::nullopt, std::nullopt};
    menu->actions()[8]->trigger();
    menu->actions()[9]->trigger();
    EXPECT_EQ(ui.eventsOf("folder"), (std::vector<std::string>{"Backup", "Restore"}));
    // The last entry opens the phone link library's dialog.
    int opened = 0;
    // The library hook is replaced with a counter so that no real dialog opens.
    form1.onPhoneLinkLibrary = [&opened] { ++opened; };
    EXPECT_TRUE(menu->actions()[10]->isEnabled());
    menu->actions()[10]->trigger();
    EXPECT_EQ(opened, 1);
    // Neither the cancelled folder prompts nor the library entry reached the phone.
    EXPECT_TRUE(phone.calls.empty());
    form1.close();
}

TEST_F(MainWindowTest, CommandsUseThePortTheRowAndTheCheckBox) {
    form1.show();
    main<QComboBox>("ComboBox1")->setCurrentIndex(2);
    main<QCheckBox>("CheckBox1")->setChecked(false);
    // Changing the combo and the check box writes straight into the state the commands read.
    EXPECT_EQ(state.portIndex, 2);
    EXPECT_FALSE(state.readHeaders);

    state.currentRow = 22; // the first small slot with the default ranges
    main<QAction>("RefreshAction")->trigger();
    // At least two calls are asserted before indexing calls[0] and calls[1].
    ASSERT_GE(phone.calls.size(), 2u);
    // Combo index 2 is the item "COM3", and the call receives 3, one more than the index.
    EXPECT_EQ(phone.calls[0], "InitGBPMode(3)");
    EXPECT_EQ(phone.calls[1], "GetNVMFileSize(2,10)");
    // Only the first two calls and the last are pinned; the calls in between are not checked.
    EXPECT_EQ(phone.calls.back(), "EndGBPMode()");

    // A command started while another one runs is ignored.
    phone.calls.clear();
    // With commandRunning set, neither the button nor the action path starts anything.
    state.commandRunning = true;
    main<QPushButton>("Button1")->click();
    main<QAction>("RefreshAction")->trigger();
    EXPECT_TRUE(phone.calls.empty());
    state.commandRunning = false;
    form1.close();
}

// While a command waits for the answer to its message box, About (no phone)
// still opens; a refused click brings the box to the front.
TEST_F(MainWindowTest, WhileABoxWaitsAboutOpensAndRefusedClicksRaiseTheBox) {
    form1.show();
    state.commandRunning = true;
    // A plain, non-modal box stands in for a command's pending message, so the test keeps running
    // while it is shown.
    QMessageBox box(QMessageBox::NoIcon, "ERROR", "Can't Init GPB Mode", QMessageBox::Ok);
    box.show();
    bool aboutOpened = false;
    // About touches no phone, so it opens even though commandRunning is still true.
    whileModal([this] { main<QPushButton>("Button2")->click(); },
               [&] {
                   aboutOpened = aboutBox.isVisible();
                   aboutBox.accept();
               });
    EXPECT_TRUE(aboutOpened);

    // form1 is made active first, so the move of activation to the box is observable.
    form1.activateWindow();
    QApplication::setActiveWindow(&form1);
    main<QPushButton>("Button1")->click();
    EXPECT_TRUE(phone.calls.empty());
    // Activation reaches the application as an event.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &box; }, kHangGuardMs))
        << "the message box was not made the active window";
    state.commandRunning = false;
    box.close();
    form1.close();
}

// About, Options and the preferences stand in the middle of the main window,
// first time and after.
TEST_F(MainWindowTest, AboutOptionsAndPreferencesAreCentredOnTheWindow) {
    // Only Top and Left are stored; the size comes from the defaults.
    writeSettings("[Form]\nTop=100\nLeft=30\n");
    form1.show();
    // Centres are compared on frame geometry, with a tolerance of 2 pixels in Manhattan distance
    // for rounding.
    const QPoint centre = form1.frameGeometry().center();
    // The first round creates and places each dialog; the second checks that a dialog opened again
    // is centred again.
    for (int round = 0; round < 2; ++round) {
        QPoint aboutCentre, optionsCentre, prefsCentre;
        whileModal([this] { main<QPushButton>("Button2")->click(); },
                   [&] {
                       aboutCentre = aboutBox.frameGeometry().center();
                       aboutBox.accept();
                   });
        useOptions([&] {
            optionsCentre = expertsForm.frameGeometry().center();
            expertsForm.reject();
        });
        EXPECT_LE((aboutCentre - centre).manhattanLength(), 2) << round;
        whileModal([this] { main<QPushButton>("Button3")->click(); },
                   [&] {
                       prefsCentre = prefForm.frameGeometry().center();
                       prefForm.reject();
                   });
        EXPECT_LE((optionsCentre - centre).manhattanLength(), 2) << round;
        EXPECT_LE((prefsCentre - centre).manhattanLength(), 2) << round;
    }
    form1.close();
}

// Starting and closing again and again leaves the window where it was.
TEST_F(MainWindowTest, RestartsKeepTheWindowInPlace) {
    // Left becomes x and Top becomes y, so the expected rectangle is QRect(70, 60, 350, 400).
    writeSettings("[Form]\nTop=60\nLeft=70\nWidth=350\nHeight=400\n");
    for (int start = 0; start < 10; ++start) {
        // A fresh window each time on the same store reads what the previous close wrote, so any
        // drift would add up over ten starts.
        TForm1 window(ctx, settings);
        window.show();
        EXPECT_EQ(window.geometry(), QRect(70, 60, 350, 400)) << start;
        window.close();
    }
    // After ten cycles the file still holds the same four lines.
    EXPECT_NE(settingsText().find("Top=60\nLeft=70\nWidth=350\nHeight=400\n"), std::string::npos);
}

TEST_F(MainWindowTest, NoSettingsFileGivesTheDefaultsAndClosingWritesIt) {
    // The leftover slot name must be gone once the window is shown.
    state.table[1].Name = "left over";
    form1.show();
    EXPECT_EQ(form1.geometry().topLeft(), QPoint(240, 20));
    EXPECT_EQ(form1.size(), QSize(330, 420));
    EXPECT_EQ(main<QComboBox>("ComboBox1")->currentIndex(), 0);
    EXPECT_EQ(state.ranges, RangeSettings{});
    EXPECT_EQ(state.firmware.index, 0);
    EXPECT_EQ(gridRows(), 27);
    EXPECT_EQ(state.table[1], SlotRecord{});
    EXPECT_EQ(edits(), (std::vector<QString>{"9", "29", "10", "14"}));
    EXPECT_EQ(settingsText(), "<none>");
    form1.close();
    // Closing writes both sections, including Verify=1, even though nothing set it.
    EXPECT_EQ(settingsText(), "[Form]\nTop=20\nLeft=240\nWidth=330\nHeight=420\n\n"
                              "[Manager]\nCOM-Port=0\nFirstBig=9\nBigSlots=21\nFirstSmall=10\n"
                              "SmallSlots=5\nUFIFFW=0\nVerify=1\n");
}

TEST_F(MainWindowTest, StoredSettingsAreShown) {
    // Top=0x30 is read as hexadecimal, giving y=48 in the check below.
    writeSettings("[Form]\nTop=0x30\nLeft=50\nWidth=400\nHeight=300\n[Manager]\nCOM-Port=7\n"
                  "FirstBig=12\nBigSlots=4\nFirstSmall=3\nSmallSlots=2\nUFIFFW=5\n");
    form1.show();
    EXPECT_EQ(form1.geometry().size(), QSize(400, 300));
    EXPECT_EQ(form1.geometry().topLeft(), QPoint(50, 48));
    // COM-Port=7 has no matching item among the four, so no port is selected.
    EXPECT_EQ(main<QComboBox>("ComboBox1")->currentIndex(), -1); // no port selected
    EXPECT_EQ(state.portIndex, -1);
    EXPECT_EQ(state.ranges, (RangeSettings{12, 4, 3, 2}));
    // 4 big plus 2 small slots plus one gives 7 rows.
    EXPECT_EQ(gridRows(), 7);
    EXPECT_EQ(options<QComboBox>("FWComboBox")->currentText(), "0x36A658 - J5/6 5.4.2/5");
    EXPECT_EQ(state.firmware.text, "0x36A658 - J5/6 5.4.2/5");
    // The last big is 12+4-1=15 and the last small is 3+2-1=4.
    EXPECT_EQ(edits(), (std::vector<QString>{"12", "15", "3", "4"}));
    form1.close();
}

// Bounds stored on a larger screen, or larger than this one, show the window
// whole, frame included; the stored bounds stay as they were until the person
// moves the window.
TEST_F(MainWindowTest, TheWindowIsAlwaysWholeOnTheScreen) {
    // The available geometry is the screen area a window may use, and each expected frame is
    // placed within it.
    const QRect screen = form1.screen()->availableGeometry();
    // Where the frame must lie, given the stored client size the frame grows by.
    using Place = std::function<QRect(const QSize& framed)>;
    struct Case {
        const char* what;
        std::string form;
        Place frame;
    };
    const Case cases[] = {
        {"saved in a corner of a larger screen", "Top=560\nLeft=900\nWidth=330\nHeight=420\n",
         [&](const QSize& framed) {
             // right()+1-width puts the frame flush against the screen's right and bottom edges.
             return QRect(
                 QPoint(screen.right() + 1 - framed.width(), screen.bottom() + 1 - framed.height()),
                 framed);
         }},
        {"left of and above the screen", "Top=-200\nLeft=-50\nWidth=330\nHeight=420\n",
         [&](const QSize& framed) { return QRect(screen.topLeft(), framed); }},
        {"larger than the screen", "Top=48\nLeft=50\nWidth=2147483647\nHeight=1000000\n",
         [&](const QSize&) { return screen; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeSettings("[Form]\n" + c.form);
        TForm1 window(ctx, settings);
        window.show();
        const QRect frame = window.frameGeometry();
        // The expected frame size is the stored 330x420 client area plus the decoration the shown
        // frame adds on each axis.
        const QSize framed = QSize(330, 420) + frame.size() - window.size();
        EXPECT_EQ(frame, c.frame(framed));
        window.close();
        // A find result of 0 means the file still begins with the same stored [Form] text, so
        // clamping the window did not rewrite it.
        EXPECT_EQ(settingsText().find("[Form]\n" + c.form), 0U) << settingsText();
    }

    // Moved by the person, the window is stored where it is.
    writeSettings("[Form]\nTop=560\nLeft=900\n");
    TForm1 window(ctx, settings);
    window.show();
    // The move happens after show, as a person's move would.
    window.move(10, 20);
    const QPoint client = window.geometry().topLeft();
    window.close();
    // The stored Top and Left are the client area's position. Width and Height are the defaults,
    // since none were stored.
    EXPECT_EQ(settingsText().find("[Form]\nTop=" + std::to_string(client.y()) + "\nLeft=" +
                                  std::to_string(client.x()) + "\nWidth=330\nHeight=420\n"),
              0U);
}

TEST_F(MainWindowTest, OptionsDialogOutcomes) {
    struct Case {
        const char* what;
        std::function<void()> inside;
        RangeSettings ranges;
        int firmware;
        int rows;
    };
    // In the Options dialog, Button1 is OK, Button2 is Cancel and Button3 is Default, as the cases
    // use them.
    const auto click = [this](const char* button) { options<QPushButton>(button)->click(); };
    const auto firmware = [this](int index) {
        options<QComboBox>("FWComboBox")->setCurrentIndex(index);
    };
    const Case cases[] = {
        {"Cancel after editing",
         [&] {
             setEdits("10", "12", "11", "11");
             firmware(3);
             // Cancel keeps the default ranges, firmware 0 and 27 rows despite the edits.
             click("Button2");
         },
         {9, 21, 10, 5},
         0,
         27},
        {"big slots 10 to 12",
         [&] {
             setEdits("10", "12", "10", "14");
             // Big slots 10 to 12 give 3 slots, and small slots 10 to 14 give 5, so there are
             // 3+5+1=9 rows.
             click("Button1");
         },
         {10, 3, 10, 5},
         0,
         9},
        {"Default then OK keeps the firmware",
         [&] {
             setEdits("01", "02", "03", "04");
             firmware(4);
             // Default puts back the default ranges but leaves the firmware choice of 4, which OK
             // then stores.
             click("Button3");
             click("Button1");
         },
         {9, 21, 10, 5},
         4,
         27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A name is set in each case so the check below shows that the table was reset by the
        // dialog.
        state.table[1].Name = "scanned";
        form1.show();
        useOptions(c.inside);
        EXPECT_EQ(state.ranges, c.ranges);
        EXPECT_EQ(state.firmware.index, c.firmware);
        EXPECT_EQ(gridRows(), c.rows);
        EXPECT_EQ(state.table[1], SlotRecord{}); // the table is reset in every case
        // Reads the file from disk, independently of the window, and compares it with each case's
        // expectation.
        const StoredSettings stored = ReadSettingsFile(settingsPath);
        EXPECT_EQ(stored.ranges, c.ranges);
        EXPECT_EQ(stored.ufifFw, c.firmware);
        // No message is raised for accepted or cancelled input.
        EXPECT_TRUE(ui.events.empty());
        form1.close();
        // form1 and expertsForm are shared across cases, so the file, the firmware state and the
        // combo are put back before the next case.
        QFile::remove(QString::fromStdString(settingsPath));
        state.firmware.index = 0;
        options<QComboBox>("FWComboBox")->setCurrentIndex(0);
    }
}

TEST_F(MainWindowTest, OptionsRefusesRangesThatDoNotFit) {
    form1.show();
    bool stayedOpen = false;
    useOptions([&] {
        // 12 to 10 gives a negative count. Then 00 to 98 gives 99 big slots plus 00 to 01 giving 2
        // small, 101 in all, over the 99 the table holds.
        setEdits("12", "10", "10", "14");
        options<QPushButton>("Button1")->click();
        setEdits("00", "98", "00", "01");
        options<QPushButton>("Button1")->click();
        // The dialog is still open after both refused OKs.
        stayedOpen = expertsForm.isVisible();
        options<QPushButton>("Button2")->click();
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(ui.eventsOf("message"),
              (std::vector<std::string>{
                  "ERROR:Big slots from 18-12 to 18-10 would be a negative number of slots.",
                  "ERROR:Big and small slots together are 101; the table holds at most 99."}));
    // Refused input changes neither the ranges nor the grid.
    EXPECT_EQ(state.ranges, RangeSettings{});
    EXPECT_EQ(gridRows(), 27);
    form1.close();
}

// Dialogs the window creates when first opened: showing the window creates
// none, and the Options dialog, created after the settings were loaded, shows
// them; it is created once.
TEST_F(MainWindowTest, DialogsCreatedOnFirstUseShowTheLoadedSettings) {
    // No [Form] section; only the ranges and firmware the dialog must show are stored.
    writeSettings("[Manager]\nFirstBig=12\nBigSlots=4\nFirstSmall=3\nSmallSlots=2\nUFIFFW=5\n");
    int made = 0;
    TExpertsForm* late = nullptr;
    TForm1 window(ctx, settings);
    // Wraps a dialog factory so that each call increments made before creating the dialog.
    const auto counted = [&made](auto create) {
        return [&made, create] {
            ++made;
            return create();
        };
    };
    // Three dialogs are given as factories and the icon form as an existing object.
    window.attachWindows({counted([&] { return new TAboutBox(&window); }),
                          counted([&] { return new TPrefForm(ctx, &window); }),
                          counted([&] { return late = new TExpertsForm(state, ui, &window); }),
                          &iconForm});
    window.show();
    // Showing the window calls none of the factories.
    EXPECT_EQ(made, 0);
    for (int opening = 0; opening < 2; ++opening) {
        std::vector<QString> shown;
        whileModal([&] { window.findChild<QPushButton*>("Button7")->click(); },
                   [&] {
                       for (const char* name : {"BSME1", "BSME2", "SSME1", "SSME2"})
                           shown.push_back(late->findChild<QLineEdit*>(name)->text());
                       shown.push_back(late->findChild<QComboBox*>("FWComboBox")->currentText());
                       late->reject();
                   });
        EXPECT_EQ(shown, (std::vector<QString>{"12", "15", "3", "4", "0x36A658 - J5/6 5.4.2/5"}))
            << opening;
    }
    // Two openings create the Options dialog once. The About and preferences factories are never
    // called.
    EXPECT_EQ(made, 1);
    window.close();
}

TEST_F(MainWindowTest, ClosingClosesWhenTheSettingsCannotBeWritten) {
    // A plain file used as a folder name makes the settings path under it impossible to create.
    const std::string blocker = dir.filePath("plain-file").toStdString();
    WriteText(blocker, "");
    SettingsStore unwritable(blocker + "/adeduze.INI");
    TForm1 window(ctx, unwritable);
    window.attachWindows({&aboutBox, &prefForm, &expertsForm, &iconForm});
    window.show();
    window.close();
    // Closing still hides the window although the settings write fails.
    EXPECT_FALSE(window.isVisible());
    window.show();
    window.close();
    // Across the two closes, only one message is recorded.
    EXPECT_EQ(ui.eventsOf("message").size(), 1u);
}

} // namespace
