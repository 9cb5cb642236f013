/*
 * Checks QtUi's side of the screen: the caption, icon, modality and placement of its message
 * boxes, the explanation added to a failed session, progress that is hidden when a box opens,
 * confirmation, the status label, the question and report windows made through factories, and the
 * file and folder dialogs with the directory each opens in. The boxes and dialogs that appear are
 * read from BoxWatcher's records, and in some tests they are answered through a callback handed to
 * it.
 */
#include "app/QtUi.h"

#include "forms/BadAddrForm.h"
#include "forms/OKBottomDlg.h"
#include "tests/app/BoxWatcher.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Each kind has its own caption and icon: Information gets a blank, Success "OK!", Error "ERROR",
// and showError gets "Adeduze" with the Critical icon.
TEST(QtUi, MessageBoxesHaveNoOwnerAndTheRightLook) {
    QtUi ui;
    BoxWatcher watcher;
    ui.showMessage("Update done!", MessageKind::Information);
    ui.showMessage("Uploaded sucsessfully!", MessageKind::Success);
    ui.showMessage("Can't Init GPB Mode", MessageKind::Error);
    ui.showError("Cannot open file x.bin");
    // The empty caption is a blank: the window system would show the program's name.
    EXPECT_EQ(watcher.boxes, (std::vector<std::string>{
                                 " :Update done!", "OK!:Uploaded sucsessfully!",
                                 "ERROR:Can't Init GPB Mode", "Adeduze:Cannot open file x.bin"}));
    // Not modal: the main window stays usable while one is open.
    EXPECT_EQ(watcher.modality, std::vector<Qt::WindowModality>(4, Qt::NonModal));
    EXPECT_EQ(watcher.icons,
              (std::vector<QMessageBox::Icon>{QMessageBox::NoIcon, QMessageBox::NoIcon,
                                              QMessageBox::NoIcon, QMessageBox::Critical}));
    // In the middle of the screen, with a title and a close button only.
    for (size_t i = 0; i < watcher.boxes.size(); ++i) {
        // The flag, modality and position records line up with boxes by index; i is streamed so
        // that a failure names the box.
        EXPECT_FALSE(watcher.flags[i] &
                     (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
            << i;
        EXPECT_TRUE(watcher.flags[i] & Qt::WindowCloseButtonHint) << i;
        // A box may sit up to 2 pixels, in x plus y, from the exact centre.
        EXPECT_LE(watcher.offCentre[i].manhattanLength(), 2) << i;
    }
}

// "Can't Init GPB Mode" says on a second line what the phone link answered.
TEST(QtUi, ASessionThatCannotBeOpenedSaysWhy) {
    QtUi ui;
    BoxWatcher watcher;
    // Each answer stays set for the next "Can't Init GPB Mode" box; -3, -2, -4 and -8 get a
    // reason, and -12 gets only its number.
    for (int32_t answer : {-3, -2, -4, -8, -12}) {
        ui.setInitAnswer(answer);
        ui.showMessage("Can't Init GPB Mode", MessageKind::Error);
    }
    // Another error text gets no second line, even with -12 still set as the last answer.
    ui.showMessage("Error reading section 18-9", MessageKind::Error);
    EXPECT_EQ(watcher.boxes,
              (std::vector<std::string>{
                  "ERROR:Can't Init GPB Mode\nThe phone link library answered -3: the phone is "
                  "busy with another session.",
                  "ERROR:Can't Init GPB Mode\nThe phone link library answered -2: no phone on "
                  "that port.",
                  "ERROR:Can't Init GPB Mode\nThe phone link library answered -4: phone.ini "
                  "unreadable.",
                  "ERROR:Can't Init GPB Mode\nThe phone link library answered -8: the phone's "
                  "folder cannot be read or written.",
                  "ERROR:Can't Init GPB Mode\nThe phone link library answered -12.",
                  "ERROR:Error reading section 18-9"}));
}

// A box that ends or interrupts a command stops the progress shown behind it.
TEST(QtUi, TheProgressStopsWhenABoxAppears) {
    QProgressBar progress;
    QLabel waiting;
    QtUiWindows windows;
    windows.progress = &progress;
    windows.waiting = &waiting;
    QtUi ui;
    ui.attach(windows);
    struct Shown {
        bool progress, waiting;
    };
    std::vector<Shown> whileBoxOpen;
    // The callback does nothing with the windows it is given.
    BoxWatcher watcher([](QWidget*) {});
    // The zero-delay timer fires only once an event loop runs again, which is while the box from
    // box() is open, so it records what is visible behind that box.
    const auto look = [&] {
        QTimer::singleShot(0, [&] {
            whileBoxOpen.push_back({progress.isVisible(), waiting.isVisible()});
        });
    };
    const std::function<void()> boxes[] = {
        [&] { ui.showMessage("Uploaded!", MessageKind::Success); },
        [&] { ui.showError("Cannot open file /tmp/x.bin: No such file or directory"); },
        [&] { ui.confirm("Replace it?"); },
    };
    for (const auto& box : boxes) {
        // Progress and waiting are shown anew before each box, so all three boxes start from the
        // same visible state.
        ui.showProgress(3, 10);
        ui.showWaiting(4);
        look();
        box();
    }
    ASSERT_EQ(whileBoxOpen.size(), 3U);
    for (const Shown& shown : whileBoxOpen) {
        EXPECT_FALSE(shown.progress);
        EXPECT_FALSE(shown.waiting);
    }
}

TEST(QtUi, ConfirmIsOkOrCancel) {
    QtUi ui;
    for (auto [answer, expected] :
         {std::pair{QMessageBox::Ok, true}, {QMessageBox::Cancel, false}}) {
        BoxWatcher watcher;
        watcher.answer = answer;
        EXPECT_EQ(ui.confirm("Are you sure?"), expected);
        EXPECT_EQ(watcher.boxes, std::vector<std::string>{"Confirm:Are you sure?"});
        EXPECT_EQ(watcher.icons, std::vector<QMessageBox::Icon>{QMessageBox::Question});
        // Enter alone must not overwrite anything.
        EXPECT_EQ(watcher.defaults, std::vector<QMessageBox::StandardButton>{QMessageBox::Cancel});
    }
}

TEST(QtUi, StatusText) {
    QLabel status;
    QtUi ui;
    QtUiWindows windows;
    windows.status = &status;
    ui.attach(windows);
    ui.setStatus("Uploading data...");
    EXPECT_EQ(status.text(), "Uploading data...");
}

// The conversion question and the report window are created at their first
// use, once, and kept for the next.
TEST(QtUi, TheQuestionAndTheReportAreCreatedOnFirstUse) {
    std::unique_ptr<TOKBottomDlg> question;
    std::unique_ptr<TBadAddrForm> report;
    int questionsMade = 0;
    int reportsMade = 0;
    QtUiWindows windows;
    // The factory counts its calls and keeps the dialog in the test's unique_ptr; QtUi only gets
    // the raw pointer.
    windows.question = [&] {
        ++questionsMade;
        question = std::make_unique<TOKBottomDlg>(nullptr, [] {});
        return question.get();
    };
    windows.report = [&] {
        ++reportsMade;
        report = std::make_unique<TBadAddrForm>();
        return report.get();
    };
    QtUi ui;
    ui.attach(windows);
    EXPECT_EQ(questionsMade + reportsMade, 0);

    // The button is clicked from a zero-delay timer that runs inside askConversion's wait; by then
    // the factory has run, so question is no longer null.
    for (const auto& [button, answer] :
         {std::pair{"OKBtn", ConversionAnswer::Yes}, {"Button1", ConversionAnswer::No}}) {
        QTimer::singleShot(
            0, [&question, name = button] { question->findChild<QPushButton*>(name)->click(); });
        EXPECT_EQ(ui.askConversion(), answer);
    }
    // Two questions and one creation: the dialog is kept and reused.
    EXPECT_EQ(questionsMade, 1);

    for (const char* line : {"first", "second"}) {
        QTimer::singleShot(0, [&report] { report->accept(); });
        ui.showReport({line});
        // The second report shows only "second", so each report replaces the text of the one
        // before.
        EXPECT_EQ(report->findChild<QPlainTextEdit*>()->toPlainText(), line);
    }
    EXPECT_EQ(reportsMade, 1);
}

TEST(QtUi, AChosenFileSetsTheCurrentDirectoryAndIsOfferedAgain) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("sub"));
    const QString chosen = dir.filePath("sub/prog.bin");
    // An empty file is written so that the chosen path exists.
    WriteText(chosen.toStdString(), "");
    const QString before = QDir::currentPath();
    // The current directory is moved into the temporary folder and put back at the end of the
    // test.
    QDir::setCurrent(dir.path());

    QWidget owner;
    QtUiWindows windows;
    std::array<QFileDialog*, 3> dialogs{new QFileDialog(&owner), new QFileDialog(&owner),
                                        new QFileDialog(&owner)};
    // The FileDialog value indexes the array; the dialogs belong to owner and go with it.
    windows.fileDialog = [&](FileDialog d) { return dialogs[static_cast<size_t>(d)]; };
    QtUi ui;
    ui.attach(windows);

    QStringList offered;
    auto answer = [&](bool accept) {
        return [&, accept](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            // Only the Open1 dialog is answered; any other window the watcher passes is left
            // alone.
            if (dialog != dialogs[0])
                return;
            // Records what the dialog offers before it is answered; the second call must offer the
            // file chosen in the first.
            offered << dialog->selectedFiles().value(0);
            if (accept) {
                // What a person types; selectFile leaves a focused name field alone.
                dialog->findChild<QLineEdit*>("fileNameEdit")->setText(chosen);
                QMetaObject::invokeMethod(dialog, "accept"); // protected, but a slot
            } else {
                dialog->reject();
            }
        };
    };
    {
        BoxWatcher watcher(answer(true));
        EXPECT_EQ(ui.chooseFile(FileDialog::Open1), chosen.toStdString());
    }
    // Accepting a file makes its folder the current directory; both sides are canonical, so a
    // symlinked temporary path still matches.
    EXPECT_EQ(QDir::currentPath(), QDir(dir.filePath("sub")).canonicalPath());
    {
        BoxWatcher watcher(answer(false));
        EXPECT_EQ(ui.chooseFile(FileDialog::Open1), std::nullopt);
    }
    ASSERT_EQ(offered.size(), 2);
    EXPECT_EQ(offered[1], chosen);
    QDir::setCurrent(before);
}

// A backup takes a typed name of a folder yet to be made and opens beside the
// last backup next time; a restore opens at the last backup made or restored.
TEST(QtUi, FolderDialogsStartAtTheLastBackup) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("old"));
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QtUi ui;
    struct Step {
        FolderDialog dialog;
        QString type;       // typed into the name field
        QString opensIn;    // the folder the dialog shows first
        std::string chosen; // what the command gets
    };
    const QString root = QDir(dir.path()).canonicalPath();
    // The steps trace the rule: the backup to "new" opens in root, the current directory, and
    // gives root/new; the restore then opens at root/new; the next backup opens beside it, in
    // root; the backup of root itself makes the last restore open at root.
    const Step steps[] = {
        {FolderDialog::Backup, "new", root, (root + "/new").toStdString()},
        {FolderDialog::Restore, root + "/new", root + "/new", (root + "/new").toStdString()},
        {FolderDialog::Backup, root + "/old", root, (root + "/old").toStdString()},
        {FolderDialog::Restore, root + "/old", root + "/old", (root + "/old").toStdString()},
        {FolderDialog::Backup, root, root, root.toStdString()},
        {FolderDialog::Restore, root + "/new", root, (root + "/new").toStdString()},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.chosen);
        QString opensIn;
        BoxWatcher watcher([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            // Only the first file dialog of a step is answered; a filled opensIn means it has been
            // answered already.
            if (!dialog || !opensIn.isEmpty())
                return;
            opensIn = QDir(dialog->directory()).canonicalPath();
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(step.type);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        EXPECT_EQ(ui.chooseFolder(step.dialog), step.chosen);
        EXPECT_EQ(opensIn, step.opensIn);
        // The backup makes a new folder, not the dialog.
        if (!QFileInfo::exists(QString::fromStdString(step.chosen))) {
            ASSERT_TRUE(QDir().mkpath(QString::fromStdString(step.chosen)));
        }
    }
    QDir::setCurrent(before);
}

} // namespace
