#include "app/QtUi.h"

#include "forms/BadAddrForm.h"
#include "forms/OKBottomDlg.h"
#include "tests/app/BoxWatcher.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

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

    for (const auto& [button, answer] :
         {std::pair{"OKBtn", ConversionAnswer::Yes}, {"Button1", ConversionAnswer::No}}) {
        QTimer::singleShot(
            0, [&question, name = button] { question->findChild<QPushButton*>(name)->click(); });
        EXPECT_EQ(ui.askConversion(), answer);
    }
    EXPECT_EQ(questionsMade, 1);

    for (const char* line : {"first", "second"}) {
        QTimer::singleShot(0, [&report] { report->accept(); });
        ui.showReport({line});
        EXPECT_EQ(report->findChild<QPlainTextEdit*>()->toPlainText(), line);
    }
    EXPECT_EQ(reportsMade, 1);
}

TEST(QtUi, AChosenFileSetsTheCurrentDirectoryAndIsOfferedAgain) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("sub"));
    const QString chosen = dir.filePath("sub/prog.bin");
    WriteText(chosen.toStdString(), "");
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());

    QWidget owner;
    QtUiWindows windows;
    std::array<QFileDialog*, 3> dialogs{new QFileDialog(&owner), new QFileDialog(&owner),
                                        new QFileDialog(&owner)};
    windows.fileDialog = [&](FileDialog d) { return dialogs[static_cast<size_t>(d)]; };
    QtUi ui;
    ui.attach(windows);

    QStringList offered;
    auto answer = [&](bool accept) {
        return [&, accept](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            if (dialog != dialogs[0])
                return;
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
    EXPECT_EQ(QDir::currentPath(), QDir(dir.filePath("sub")).canonicalPath());
    {
        BoxWatcher watcher(answer(false));
        EXPECT_EQ(ui.chooseFile(FileDialog::Open1), std::nullopt);
    }
    ASSERT_EQ(offered.size(), 2);
    EXPECT_EQ(offered[1], chosen);
    QDir::setCurrent(before);
}

} // namespace
