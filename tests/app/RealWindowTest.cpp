// The manager as it starts (its windows, its QtUi, its phone call waiter) on
// the virtual phone libgbp.so, driven as a person would: clicks on the panel
// and the grid, the slot menu, typed file names, and answers to every box and
// dialog the commands show. What counts is what the person and the phone see:
// the phone folder's files, the status text and the boxes.

#include "app/AboutBox.h"
#include "app/ExpertsForm.h"
#include "app/MainWindow.h"
#include "app/ManagerMain.h"
#include "forms/BadAddrForm.h"
#include "forms/OKBottomDlg.h"
#include "forms/PrefForm.h"
#include "grid/SlotGridView.h"
#include "tests/app/ModalAnswers.h"
#include "tests/support/HangGuard.h"
#include "tests/support/TestFiles.h"
#include "tests/transfer/ImageBuilder.h"
#include "transfer/BuildLzoContainer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Takes the desktop's "open this file" requests in place of a viewer.
class ViewerStandIn : public QObject {
    Q_OBJECT
  public:
    ViewerStandIn() { QDesktopServices::setUrlHandler("file", this, "open"); }
    ~ViewerStandIn() override { QDesktopServices::unsetUrlHandler("file"); }
    ViewerStandIn(const ViewerStandIn&) = delete;
    ViewerStandIn& operator=(const ViewerStandIn&) = delete;

    QStringList opened;

  public slots:
    void open(const QUrl& url) { opened << url.toLocalFile(); }
};

// An environment variable set for one test and put back afterwards.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const fs::path& value)
        : name_(name),
          old_(qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name))
                                               : std::nullopt) {
        qputenv(name, QByteArray::fromStdString(value.string()));
    }
    ~ScopedEnv() {
        if (old_)
            qputenv(name_, *old_);
        else
            qunsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<QByteArray> old_;
};

void Click(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton);
}

// Selects what the edit holds and types the text over it.
void Type(QLineEdit* edit, const QString& text) {
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// A visible button of the main window's panel, found by its caption.
QPushButton* PanelButton(TForm1& form, const QString& caption) {
    for (auto* button : form.findChildren<QPushButton*>())
        if (button->text() == caption && button->isVisible())
            return button;
    ADD_FAILURE() << "no button " << caption.toStdString();
    return nullptr;
}

QString StatusText(TForm1& form) {
    return form.findChild<QLabel*>("SimpleText")->text();
}

SlotGridView* Grid(TForm1& form) {
    return form.findChild<SlotGridView*>("DrawGrid1");
}

QMenu* SlotMenu(TForm1& form) {
    return form.findChild<QMenu*>("PopupMenu1");
}

// Scrolls grid row `row` (1 = the first slot) into view and clicks it.
void SelectRow(TForm1& form, int row) {
    SlotGridView* grid = Grid(form);
    const QModelIndex index = grid->model()->index(row - 1, 1);
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

void RightClickGrid(TForm1& form) {
    QTest::mouseClick(Grid(form)->viewport(), Qt::RightButton, {}, QPoint(40, 40));
}

// The enabled entries of the open slot menu, up to the whole-phone ones.
QStringList EnabledSlotEntries(QMenu* menu) {
    QStringList enabled;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            break;
        if (action->isEnabled())
            enabled << action->text();
    }
    return enabled;
}

// Clicks an entry of the open slot menu; returns when its command has ended.
void ChooseEntry(QMenu* menu, const QString& caption) {
    ASSERT_TRUE(menu->isVisible()) << "the slot menu is not open";
    for (QAction* action : menu->actions()) {
        if (action->text() != caption)
            continue;
        ASSERT_TRUE(action->isEnabled()) << caption.toStdString() << " is greyed";
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        return;
    }
    FAIL() << "no entry " << caption.toStdString();
}

// Types the file's path into a file dialog and presses its Open or Save button.
void ChooseFile(QFileDialog& dialog, const fs::path& file) {
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
    ASSERT_TRUE(name && buttons);
    name->setText(QString::fromStdString(file.string()));
    Click(buttons->button(dialog.acceptMode() == QFileDialog::AcceptOpen ? QDialogButtonBox::Open
                                                                         : QDialogButtonBox::Save));
}

template <typename T> T* Child(QWidget& owner, const char* name) {
    T* child = owner.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// A UFIF 2.0 program with one word for each thing the conversion does: a
// stub operand it corrects and moves, a free-standing address it moves, the
// memory word it swaps for the Z7, and an address it only reports (offset 40).
Bytes Ufif20Program() {
    return UfifProgram(0x20000000, "Snake",
                       {0x4801B403, 0, 0x36A9D1, 0x36AC74, 0x820000, 0x36A700, 0x11223344});
}
const char* const kReportedLine = "offset: 40; UFIF Address:3581696";

// The window as the program starts it (RunManager with the built libgbp.so),
// its settings, its phone (COM1), its working directory and its recovery
// folder all in a scratch folder of the test's own.
class RealWindowTest : public ::testing::Test {
  public:
    ~RealWindowTest() override { QDir::setCurrent(startDir_); }

  protected:
    RealWindowTest() {
        fs::create_directories(nvm());
        fs::create_directories(work());
        QDir::setCurrent(QString::fromStdString(work().string()));
    }

    fs::path nvm() const { return scratch_.path() / "phone" / "COM1" / "nvm"; }
    fs::path work() const { return scratch_.path() / "work"; }
    fs::path settingsFile() const { return scratch_.path() / "adeduze.INI"; }
    void setSlot(const std::string& slot, const Bytes& bytes) const {
        WriteBytes(nvm() / slot, bytes);
    }
    std::optional<Bytes> slot(const std::string& name) const { return ReadBytes(nvm() / name); }

    // Starts the manager and lets `person` use it once the main window is
    // shown; closes the main window when `person` is done.
    void runManager(const std::function<void(TForm1&)>& person) {
        QTimer::singleShot(0, [&person] {
            TForm1* form = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = qobject_cast<TForm1*>(w); f && f->isVisible())
                    form = f;
            ASSERT_NE(form, nullptr) << "the main window did not show";
            person(*form);
            form->close();
        });
        EXPECT_EQ(RunManager({ADEDUZE_BIN_DIR "/libgbp.so", settingsFile().string()}), 0);
    }

    // The first command of a run: a full refresh, which lets the slot menu open.
    void fullRefresh(TForm1& form) {
        answers.thenBox(" :Update done!");
        Click(PanelButton(form, "Full Refresh"));
        answers.expectAllAnswered();
    }

    ScratchFolder scratch_{"adeduze-window"};
    ScopedEnv phoneDir_{"GBP_PHONE_DIR", scratch_.path() / "phone"};
    ScopedEnv dataHome_{"XDG_DATA_HOME", scratch_.path() / "data"};
    QString startDir_ = QDir::currentPath();
    ModalAnswers answers;
};

TEST_F(RealWindowTest, PreferencesUpdateWritesTheRecordToThePhone) {
    // Menu "Progs and data", library 2-17, autorun 18-9, two bytes the dialog does not show.
    const Bytes stored{'Z', 'U', 'V', '2', 0x07, 0x00, 0x11, 0x02, 0x09, 0x12, 0xAB, 0xCD};
    struct Case {
        const char* what;
        std::function<void(TPrefForm&)> change; // then "Update", or nothing more
        Bytes record;
        QString status;
    };
    const Case cases[] = {
        {"Cancel writes nothing", [](TPrefForm& d) { Click(Child<QPushButton>(d, "Button2")); },
         stored, ""},
        {"Show all, autorun off",
         [](TPrefForm& d) {
             Click(Child<QRadioButton>(d, "RG1Item2"));
             Click(Child<QCheckBox>(d, "ACheckBox"));
             EXPECT_FALSE(Child<QLineEdit>(d, "AsEdit")->isVisible());
             Click(Child<QPushButton>(d, "Button1"));
         },
         {'Z', 'U', 'V', '2', 0xFF, 0x00, 0x11, 0x02, 0x00, 0x00, 0xAB, 0xCD},
         "Uploaded!"},
        {"typed slots keep their low byte",
         [](TPrefForm& d) {
             Type(Child<QLineEdit>(d, "sEdit"), "0x02");
             Type(Child<QLineEdit>(d, "ssEdit"), "300");
             Type(Child<QLineEdit>(d, "AssEdit"), "10");
             Click(Child<QPushButton>(d, "Button1"));
         },
         {'Z', 'U', 'V', '2', 0x07, 0x00, 0x2C, 0x02, 0x0A, 0x12, 0xAB, 0xCD},
         "Uploaded!"},
    };
    runManager([&](TForm1& form) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            setSlot("2-18", stored);
            answers.then<TPrefForm>("the preferences dialog", [&c](TPrefForm& d) {
                // The record just read from the phone.
                EXPECT_EQ(d.windowTitle(), "RUZ Mod Parameters");
                EXPECT_TRUE(Child<QRadioButton>(d, "RG1Item1")->isChecked());
                EXPECT_TRUE(Child<QCheckBox>(d, "ACheckBox")->isChecked());
                EXPECT_EQ(Child<QLineEdit>(d, "AsEdit")->text(), "18");
                EXPECT_EQ(Child<QLineEdit>(d, "AssEdit")->text(), "9");
                EXPECT_EQ(Child<QLineEdit>(d, "sEdit")->text(), "2");
                EXPECT_EQ(Child<QLineEdit>(d, "ssEdit")->text(), "17");
                c.change(d);
            });
            Click(PanelButton(form, "RAZu Preferences"));
            answers.expectAllAnswered();
            EXPECT_EQ(slot("2-18"), c.record);
            EXPECT_EQ(StatusText(form), c.status);
        }
    });
}

// A record that cannot be read leaves the library edits empty; "Update" then
// stops at the first of them, and the phone keeps its record.
TEST_F(RealWindowTest, PreferencesThatCannotBeReadAreNotWrittenBack) {
    const Bytes stored{'Z', 'U', 'V', '2', 0x07, 0x00, 0x11, 0x02, 0x09, 0x12, 0x00, 0x00};
    setSlot("2-18", stored);
    WriteText(nvm().parent_path() / "phone.ini", "[faults]\nReadNVMFile 2-18 = -12\n");
    runManager([&](TForm1& form) {
        answers.thenBox("ERROR:Error reading section 2-18");
        answers.then<TPrefForm>("the preferences dialog", [](TPrefForm& d) {
            EXPECT_EQ(Child<QLineEdit>(d, "sEdit")->text(), "");
            EXPECT_EQ(Child<QLineEdit>(d, "ssEdit")->text(), "");
            Click(Child<QPushButton>(d, "Button1"));
        });
        answers.thenBox("Adeduze:'' is not a valid integer value");
        Click(PanelButton(form, "RAZu Preferences"));
        answers.expectAllAnswered();
        EXPECT_EQ(slot("2-18"), stored);
        EXPECT_EQ(StatusText(form), "Uploading data...");
    });
}

// The firmware list of the question is the Options dialog's own: what is
// picked there converts the program, and is saved when the question closes,
// whatever the answer.
TEST_F(RealWindowTest, UploadOfAUfif20ProgramAsksWhetherToConvertIt) {
    Bytes file = Ufif20Program();
    PutWord(file, file.size(), 0x46C046C0); // trailing no-ops, cut before the upload
    WriteBytes(work() / "snake.bin", file);
    struct Case {
        const char* answer; // the button of the question
        int row;
        const char* slotName;
        int firmware; // picked in the question
        std::optional<Bytes> slot;
        QString status;
    };
    const Case cases[] = {
        // Marked 2.1; moved for base 0x37BDD8; 0x820000 swapped for the Z7.
        {"Yes", 1, "18-9", 6,
         UfifProgram(0x20010000, "Snake",
                     {0x4801B403, 0, 0x37C155, 0x37C3F4, 0x8A0000, 0x36A700, 0x11223344}),
         "Uploaded!"},
        {"No", 2, "18-10", 4, Ufif20Program(), "Uploaded!"},
        {"Cancel", 3, "18-11", 2, std::nullopt, "Uploading data..."},
    };
    runManager([&](TForm1& form) {
        fullRefresh(form);
        // The Options dialog exists once the first question is shown.
        TExpertsForm* options = nullptr;
        QComboBox* list = nullptr;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.answer);
            SelectRow(form, c.row); // an absent slot
            answers.then<QFileDialog>("the open dialog", [&](QFileDialog& d) {
                EXPECT_EQ(d.objectName(), "OpenDialog1");
                ChooseFile(d, work() / "snake.bin");
            });
            answers.then<TOKBottomDlg>("the conversion question", [&](TOKBottomDlg& d) {
                EXPECT_EQ(d.windowTitle(), "Dialog");
                EXPECT_EQ(Child<QLabel>(d, "StaticText3")->text(), "Please read this text!!!");
                options = form.findChild<TExpertsForm*>();
                ASSERT_NE(options, nullptr);
                list = options->firmwareList();
                EXPECT_EQ(Child<QComboBox>(d, "FWComboBox"), list);
                EXPECT_TRUE(list->isVisible());
                list->setCurrentIndex(c.firmware);
                for (auto* button : d.findChildren<QPushButton*>())
                    if (button->text() == c.answer)
                        Click(button);
            });
            if (c.answer == std::string("Yes")) {
                answers.then<TBadAddrForm>("the report window", [](TBadAddrForm& d) {
                    EXPECT_EQ(d.windowTitle(), "BadAddrForm");
                    EXPECT_EQ(Child<QPlainTextEdit>(d, "Memo1")->toPlainText(), kReportedLine);
                    Click(Child<QPushButton>(d, "Button1"));
                });
            }
            if (c.slot)
                answers.thenBox("OK!:Section uploaded sucsessfully!");
            RightClickGrid(form);
            ChooseEntry(SlotMenu(form), "Upload");
            answers.expectAllAnswered();
            EXPECT_EQ(slot(c.slotName), c.slot);
            EXPECT_EQ(StatusText(form), c.status);
            // The list is back in the Options dialog, and saved before the window closes.
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->parentWidget(), options);
            const std::optional<Bytes> settings = ReadBytes(settingsFile());
            ASSERT_TRUE(settings);
            EXPECT_NE(std::string(settings->begin(), settings->end())
                          .find("UFIFFW=" + std::to_string(c.firmware) + "\n"),
                      std::string::npos);
            // The slot menu opens again.
            RightClickGrid(form);
            EXPECT_TRUE(SlotMenu(form)->isVisible());
            SlotMenu(form)->hide();
        }
    });
}

// The window on a Windows gbp.dll through Wine: run by the Windows stage
// (scripts/test-windows.sh), which names the library in ADEDUZE_TEST_GBP_DLL
// and puts adeduze-gbp-host.exe beside the test; skipped elsewhere.
TEST_F(RealWindowTest, ThroughTheBridgeAFullRefreshAndAnUploadReachAWindowsLibrary) {
    const QByteArray dll = qgetenv("ADEDUZE_TEST_GBP_DLL");
    if (dll.isEmpty())
        GTEST_SKIP() << "no Windows gbp.dll named in ADEDUZE_TEST_GBP_DLL";
    // The library runs under Wine: it knows the phone folder by its Windows path.
    ScopedEnv windowsPhoneDir("GBP_PHONE_DIR", "Z:" + (scratch_.path() / "phone").string());
    WriteText(settingsFile(), "[Manager]\nCOM-Port=0\nGbpDll=" + dll.toStdString() + "\n");
    const Bytes calc = UfifProgram(0x20010000, "Calc", {0x11111111, 0x22222222});
    setSlot("18-10", calc);
    WriteBytes(work() / "calc.prg", calc);
    runManager([&](TForm1& form) {
        fullRefresh(form);
        SelectRow(form, 1);
        answers.then<QFileDialog>("the open dialog",
                                  [&](QFileDialog& d) { ChooseFile(d, work() / "calc.prg"); });
        answers.thenBox("OK!:Section uploaded sucsessfully!");
        RightClickGrid(form);
        ChooseEntry(SlotMenu(form), "Upload");
        answers.expectAllAnswered();
        EXPECT_EQ(slot("18-9"), calc);
        EXPECT_EQ(StatusText(form), "Uploaded!");
    });
    // The choice stays in the settings the window saved.
    EXPECT_NE(ReadText(settingsFile()).value_or("").find("GbpDll=" + dll.toStdString() + "\n"),
              std::string::npos);
}

TEST_F(RealWindowTest, EachKindOfRowRunsAnEntryOfItsMenu) {
    Bytes calc = UfifProgram(0x20010000, "Calc", {0x11111111, 0x22222222});
    calc.resize(600, 0x5A);
    WriteBytes(work() / "calc.bin", calc);
    Bytes gif{'G', 'I', 'F', '8', '9', 'a'};
    gif.resize(180, 0x21);
    const Bytes data{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
    // The default ranges: rows 1 to 21 are 18-9 to 18-29, rows 22 to 26 are 2-10 to 2-14.
    setSlot("18-10", {});
    setSlot("18-11", UfifProgram(0x20010000, "Clock", {0x33333333}));
    setSlot("18-12", Ufif20Program());
    setSlot("18-13", data);
    setSlot("2-12", gif);
    ViewerStandIn viewer;
    const QStringList always{"Refresh", "Upload", "Upload LZO-Compressed"};
    struct Case {
        const char* what;
        int row;
        QStringList enabled;
        const char* entry;
        std::function<void()> answer;
        std::function<void()> check;
        QString status;
    };
    const Case cases[] = {
        {"an empty slot takes an upload", 2, always, "Upload LZO-Compressed",
         [&] {
             answers.then<QFileDialog>("the open dialog",
                                       [&](QFileDialog& d) { ChooseFile(d, work() / "calc.bin"); });
             answers.thenBox("OK!:Section uploaded sucsessfully!");
         },
         [&] { EXPECT_EQ(slot("18-10"), BuildLzoContainer(calc)); }, "Uploaded!"},
        {"a program is erased without a question", 3, always + QStringList{"Clear", "Download"},
         "Clear", [] {}, [&] { EXPECT_EQ(slot("18-11"), std::nullopt); }, "Erased!"},
        {"a UFIF 2.0 program is converted in its slot for the chosen firmware", 4,
         always + QStringList{"Clear", "Download", "Convert to UFIF2.1"}, "Convert to UFIF2.1",
         [&] {
             answers.then<TBadAddrForm>("the report window", [](TBadAddrForm& d) {
                 EXPECT_EQ(Child<QPlainTextEdit>(d, "Memo1")->toPlainText(), kReportedLine);
                 Click(Child<QPushButton>(d, "Button1"));
             });
             answers.thenBox("OK!:Section uploaded sucsessfully!");
         },
         [&] {
             // The first firmware of the list, 0x370000 - J7/70: no Z7 memory word.
             const Bytes converted =
                 UfifProgram(0x20010000, "Snake",
                             {0x4801B403, 0, 0x37037D, 0x37061C, 0x820000, 0x36A700, 0x11223344});
             EXPECT_EQ(slot("18-12"), converted);
             EXPECT_EQ(ReadBytes(work() / "temp.prg"), converted);
         },
         "Uploaded!"},
        {"data is downloaded to the file named", 5, always + QStringList{"Clear", "Download"},
         "Download",
         [&] {
             answers.then<QFileDialog>("the save dialog", [&](QFileDialog& d) {
                 EXPECT_EQ(d.objectName(), "SaveDialog1");
                 ChooseFile(d, work() / "saved.bin");
             });
         },
         [&] { EXPECT_EQ(ReadBytes(work() / "saved.bin"), data); }, "Downloaded!"},
        {"a GIF picture is shown by the viewer", 24,
         always + QStringList{"Clear", "Download", "Play GIF"}, "Play GIF", [] {},
         [&] {
             EXPECT_EQ(ReadBytes(work() / "temp.gif"), gif);
             const fs::path shown = fs::canonical(work()) / "temp.gif";
             EXPECT_EQ(viewer.opened, QStringList{QString::fromStdString(shown.string())});
         },
         "Downloaded!"},
    };
    runManager([&](TForm1& form) {
        fullRefresh(form);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            SelectRow(form, c.row);
            RightClickGrid(form);
            EXPECT_EQ(EnabledSlotEntries(SlotMenu(form)), c.enabled);
            c.answer();
            ChooseEntry(SlotMenu(form), c.entry);
            answers.expectAllAnswered();
            c.check();
            EXPECT_EQ(StatusText(form), c.status);
        }
    });
}

// A full refresh stops at a box while the phone's session is open. Meanwhile
// About opens; other clicks bring the box to the front and start nothing (a
// second session would be refused by the phone: "Can't Init GPB Mode").
TEST_F(RealWindowTest, WhileABoxWaitsAboutOpensAndOtherClicksBringTheBoxForward) {
    WriteText(nvm().parent_path() / "phone.ini", "[faults]\nGetNVMFileSize 18-9 = -12\n");
    runManager([&](TForm1& form) {
        answers.thenBox("ERROR:Error getting section 18-9 size", [&](QMessageBox& box) {
            EXPECT_EQ(box.windowModality(), Qt::NonModal);
            Click(PanelButton(form, "About"));

            for (const char* refused : {"Full Refresh", "Options", "RAZu Preferences",
                                        "PRG3 library upload", "UFIF2 library upload"}) {
                SCOPED_TRACE(refused);
                form.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&form, kHangGuardMs));
                Click(PanelButton(form, refused));
                EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &box; },
                                            kHangGuardMs))
                    << "the open box did not come to the front";
            }
            // Nor does a click on the grid or the check box change anything.
            const int row = Grid(form)->currentIndex().row();
            auto* check = Child<QCheckBox>(form, "CheckBox1");
            const bool checked = check->isChecked();
            const std::function<void()> refused[] = {
                [&] { SelectRow(form, row + 3); },
                [&] { Click(check); },
                [&] { QTest::keyClick(Grid(form), Qt::Key_Down); },
                [&] { QTest::keyClick(Grid(form), Qt::Key_Menu); },
            };
            for (const auto& input : refused) {
                form.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&form, kHangGuardMs));
                input();
                EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &box; },
                                            kHangGuardMs))
                    << "the open box did not come to the front";
            }
            EXPECT_EQ(Grid(form)->currentIndex().row(), row);
            EXPECT_EQ(check->isChecked(), checked);
            RightClickGrid(form);
            EXPECT_FALSE(SlotMenu(form)->isVisible());
            EXPECT_EQ(StatusText(form), "Refreshing section 18-9...");
        });
        answers.then<TAboutBox>("About", [](TAboutBox& about) {
            EXPECT_EQ(about.windowTitle(), "About");
            Click(Child<QPushButton>(about, "OKButton"));
        });
        answers.thenBox(" :Update done!");
        Click(PanelButton(form, "Full Refresh"));
        answers.expectAllAnswered();
        EXPECT_EQ(StatusText(form), "Updated!");
    });
}

// A session the phone refuses says why, on the box's second line.
TEST_F(RealWindowTest, ASessionThatCannotBeOpenedSaysWhy) {
    WriteText(nvm().parent_path() / "phone.ini", "[faults]\nInitGBPMode = -2\n");
    runManager([&](TForm1& form) {
        answers.thenBox("ERROR:Can't Init GPB Mode\n"
                        "The phone link library answered -2: no phone on that port.");
        Click(PanelButton(form, "Full Refresh"));
        answers.expectAllAnswered();
    });
}

// A backup goes to a folder named in its dialog; the restore opens at it,
// and Enter on its question keeps what the phone holds.
TEST_F(RealWindowTest, ABackupGoesToATypedFolderAndEnterRestoresNothing) {
    const Bytes program = UfifProgram(0x20010000, "Clock", {0x33333333});
    const Bytes changed = UfifProgram(0x20010000, "Calc", {0x11111111});
    setSlot("18-9", program);
    const fs::path backup = fs::canonical(work()) / "phone-backup";
    const auto accept = [](QFileDialog& d, const QString& typed) {
        d.findChild<QLineEdit*>("fileNameEdit")->setText(typed);
        Click(d.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Open));
    };
    runManager([&](TForm1& form) {
        fullRefresh(form);
        answers.then<QFileDialog>("the backup's folder dialog", [&](QFileDialog& d) {
            EXPECT_EQ(fs::path(d.directory().canonicalPath().toStdString()), fs::canonical(work()));
            accept(d, "phone-backup");
        });
        answers.then<QMessageBox>("the backup's result", [](QMessageBox& box) {
            EXPECT_TRUE(box.text().startsWith("Backed up")) << box.text().toStdString();
            box.button(QMessageBox::Ok)->click();
        });
        RightClickGrid(form);
        ChooseEntry(SlotMenu(form), "Back up phone...");
        answers.expectAllAnswered();
        EXPECT_TRUE(fs::is_directory(backup));

        setSlot("18-9", changed);
        answers.then<QFileDialog>("the restore's folder dialog", [&](QFileDialog& d) {
            EXPECT_EQ(fs::path(d.directory().canonicalPath().toStdString()), backup);
            accept(d, QString::fromStdString(backup.string()));
        });
        answers.then<QMessageBox>("the restore's question", [](QMessageBox& box) {
            EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::Cancel));
            QTest::keyClick(&box, Qt::Key_Return);
        });
        RightClickGrid(form);
        ChooseEntry(SlotMenu(form), "Restore phone...");
        answers.expectAllAnswered();
        EXPECT_EQ(slot("18-9"), changed);
    });
}

} // namespace

#include "RealWindowTest.moc"
