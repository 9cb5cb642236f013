/*
 * Checks the preferences dialog. Each time it is shown it runs one phone session through a
 * FakePhone link, fills the mode radio group, the autorun checkbox and four edits from the record
 * it reads, and writes control changes back into AppState's prefs. The fixture builds the phone, a
 * scripted UI, the state and a CommandContext joining them, then the form from that context.
 * execWhile queues work to run inside exec()'s loop and ends it by clicking a named button. The
 * tests cover the controls as created, reading and writing back, Enter as Update, the autorun
 * edits' visibility and a failed session.
 */
#include "forms/PrefForm.h"

#include "appstate/Command.h"
#include "tests/support/FakePhone.h"
#include "tests/support/ScriptedUi.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

class PrefFormTest : public ::testing::Test {
  protected:
    // EXPECT rather than ASSERT, so a missing control is named and null is returned.
    template <typename T> T* control(const char* name) {
        T* c = form.findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QString text(const char* name) { return control<QLineEdit>(name)->text(); }
    // The mode buttons are named RG1Item0 to RG1Item2.
    QRadioButton* item(int i) {
        return control<QRadioButton>(qPrintable(QString("RG1Item%1").arg(i)));
    }
    // Gives -1 when no mode is checked.
    int checkedItem() {
        for (int i = 0; i < 3; ++i)
            if (item(i)->isChecked())
                return i;
        return -1;
    }

    // Shows the form modally, runs `inside`, then presses the button named.
    int execWhile(const std::function<void()>& inside, const char* closeWith) {
        // A zero-delay single shot fires only once exec() has shown the form and its loop runs, so
        // the record has been read by then.
        QTimer::singleShot(0, &form, [this, inside, closeWith] {
            inside();
            // The chosen button ends exec(): Button1 gives Accepted, Button2 Rejected.
            control<QPushButton>(closeWith)->click();
        });
        return form.exec();
    }

    FakePhone phone;
    ScriptedUi ui;
    AppState state;
    // Members are built in declaration order, so ctx must follow phone, ui and state, and form
    // must follow ctx.
    CommandContext ctx{state, phone.link(), ui};
    TPrefForm form{ctx};
};

TEST_F(PrefFormTest, ControlsAsCreated) {
    EXPECT_EQ(form.objectName(), "PrefForm");
    EXPECT_EQ(form.windowTitle(), "RUZ Mod Parameters");
    EXPECT_EQ(form.size(), QSize(247, 152)); // 253 by 179 with its frame
    EXPECT_EQ(control<QGroupBox>("RG1")->title(), "Menu show mode");
    EXPECT_EQ(item(0)->text(), "Only programs");
    EXPECT_EQ(item(1)->text(), "Progs and data");
    EXPECT_EQ(item(2)->text(), "Show all");
    // No mode is checked until a record has been read.
    EXPECT_EQ(checkedItem(), -1);
    EXPECT_EQ(control<QGroupBox>("GroupBox1")->title(), "Autorun (VIR3b3)");
    EXPECT_EQ(control<QCheckBox>("ACheckBox")->text(), "Enabled");
    EXPECT_FALSE(control<QCheckBox>("ACheckBox")->isChecked());
    // The defaults are zero-padded, unlike the values read from a record.
    EXPECT_EQ(text("AsEdit"), "18");
    EXPECT_EQ(text("AssEdit"), "09");
    EXPECT_EQ(text("sEdit"), "02");
    EXPECT_EQ(text("ssEdit"), "17");
    EXPECT_FALSE(control<QLineEdit>("AsEdit")->isHidden());
    EXPECT_EQ(control<QLabel>("Label1")->text(), "UFIF2-Library section:");
    // The dialog's face and size, and nothing under sEdit.
    EXPECT_EQ(control<QLabel>("Label1")->font().family(), form.font().family());
    EXPECT_EQ(control<QLabel>("Label1")->font().pointSize(), form.font().pointSize());
    EXPECT_EQ(control<QLabel>("Label1")->font().stretch(), form.font().stretch());
    // The group boxes' contents too.
    EXPECT_EQ(control<QLabel>("Label3")->fontInfo().pixelSize(), form.fontInfo().pixelSize());
    EXPECT_EQ(item(0)->fontInfo().pixelSize(), form.fontInfo().pixelSize());
    // Label1's text ends before sEdit begins, so the two do not overlap.
    EXPECT_LE(control<QLabel>("Label1")->x() +
                  QFontMetrics(control<QLabel>("Label1")->font())
                      .horizontalAdvance(control<QLabel>("Label1")->text()),
              control<QLineEdit>("sEdit")->x());
    EXPECT_EQ(control<QLabel>("Label2")->text(), "(ZUV2 2b9 or higher)");
    EXPECT_EQ(control<QLabel>("Label3")->text(), "Program section:");
    // Label2 is set in a smaller pixel size than Label1.
    EXPECT_LT(control<QLabel>("Label2")->font().pixelSize(),
              control<QLabel>("Label1")->fontInfo().pixelSize());
    EXPECT_EQ(control<QPushButton>("Button1")->text(), "Update");
    EXPECT_EQ(control<QPushButton>("Button1")->geometry(), QRect(72, 120, 75, 25));
    EXPECT_EQ(control<QPushButton>("Button2")->text(), "Cancel");
    EXPECT_EQ(control<QLineEdit>("sEdit")->geometry(), QRect(110, 96, 25, 21));
    EXPECT_EQ(control<QLineEdit>("AsEdit")->geometry(), QRect(56, 52, 25, 21));
    // AsEdit's geometry is relative to GroupBox1, its parent.
    EXPECT_EQ(control<QLineEdit>("AsEdit")->parentWidget(), control<QGroupBox>("GroupBox1"));
}

TEST_F(PrefFormTest, ShowingReadsTheRecordAndControlsWriteBack) {
    // Twelve bytes are served as file (2, 18); the expected calls show one complete session opened
    // on showing.
    phone.setFile(2, 18, {'Z', 'U', 'V', '2', 0x07, 0, 17, 2, 9, 18, 0, 0});
    const int result = execWhile(
        [&] {
            EXPECT_EQ(phone.calls,
                      (std::vector<std::string>{"InitGBPMode(1)", "GetNVMFileSize(2,18)",
                                                "ReadNVMFile(2,18,12)", "EndGBPMode()"}));
            EXPECT_EQ(checkedItem(), 1);
            EXPECT_TRUE(control<QCheckBox>("ACheckBox")->isChecked());
            EXPECT_TRUE(control<QLineEdit>("AsEdit")->isVisible());
            EXPECT_EQ(text("AsEdit"), "18");
            // Values read from the record appear without padding: "9", not "09".
            EXPECT_EQ(text("AssEdit"), "9");
            EXPECT_EQ(text("sEdit"), "2");
            EXPECT_EQ(text("ssEdit"), "17");

            QTest::mouseClick(item(2), Qt::LeftButton);
            // sEdit is cleared first, so it reads "18". AssEdit is not cleared, so "1" follows the
            // "9", which gives "91".
            control<QLineEdit>("sEdit")->clear();
            QTest::keyClicks(control<QLineEdit>("sEdit"), "18");
            QTest::keyClicks(control<QLineEdit>("AssEdit"), "1");
            // Unticking autorun hides both autorun edits at once.
            QTest::mouseClick(control<QCheckBox>("ACheckBox"), Qt::LeftButton);
            EXPECT_FALSE(control<QLineEdit>("AsEdit")->isVisible());
            EXPECT_FALSE(control<QLineEdit>("AssEdit")->isVisible());
        },
        "Button1");
    EXPECT_EQ(result, QDialog::Accepted);
    // RG1 stores the index of the checked mode button.
    EXPECT_EQ(state.prefs.RG1, 2);
    EXPECT_EQ(state.prefs.sEdit, "18");
    EXPECT_EQ(state.prefs.ssEdit, "17");
    EXPECT_EQ(state.prefs.AsEdit, "18");
    EXPECT_EQ(state.prefs.AssEdit, "91");
    EXPECT_FALSE(state.prefs.ACheckBox);
    EXPECT_FALSE(state.prefs.autorunEditsVisible);
    // The slot menu is enabled again once the dialog has finished.
    EXPECT_TRUE(state.slotMenuEnabled);
}

// The keyboard starts at the mode shown; Enter, also in an edit, is "Update".
TEST_F(PrefFormTest, EnterUpdatesAndTheKeyboardStartsAtTheShownMode) {
    phone.setFile(2, 18, {'Z', 'U', 'V', '2', 0xFF, 0, 17, 2, 9, 18, 0, 0});
    // Button1 is the default, so Enter in an edit presses Update.
    EXPECT_TRUE(control<QPushButton>("Button1")->isDefault());
    EXPECT_FALSE(control<QPushButton>("Button2")->isDefault());
    QWidget* focused = nullptr;
    QTimer::singleShot(0, &form, [&] {
        // Sampled before any key is sent, so this is where the keyboard starts.
        focused = form.focusWidget();
        // Appended to the "17" read from the record, which gives "175".
        QTest::keyClicks(control<QLineEdit>("ssEdit"), "5");
        QTest::keyClick(control<QLineEdit>("ssEdit"), Qt::Key_Return);
    });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(focused, item(2));
    EXPECT_EQ(state.prefs.ssEdit, "175");
}

TEST_F(PrefFormTest, TickingAutorunShowsItsEdits) {
    phone.setFile(2, 18, {'Z', 'U', 'V', '2', 0x05, 0, 17, 2, 0, 18, 0, 0});
    execWhile(
        [&] {
            // With this record no mode is checked.
            EXPECT_EQ(checkedItem(), -1); // unlisted menu code
            EXPECT_FALSE(control<QCheckBox>("ACheckBox")->isChecked());
            EXPECT_FALSE(control<QLineEdit>("AsEdit")->isVisible());
            QTest::mouseClick(control<QCheckBox>("ACheckBox"), Qt::LeftButton);
            EXPECT_TRUE(control<QLineEdit>("AsEdit")->isVisible());
            EXPECT_TRUE(control<QLineEdit>("AssEdit")->isVisible());
        },
        "Button2");
    // Cancelled, yet the prefs already hold the ticked checkbox, so the checkbox writes back as it
    // changes rather than only on Update; RG1 holds -1 for no mode.
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_TRUE(state.prefs.ACheckBox);
    EXPECT_TRUE(state.prefs.autorunEditsVisible);
    EXPECT_EQ(state.prefs.RG1, -1);
}

TEST_F(PrefFormTest, FailedSessionStillShowsTheDialogWithEmptyLibraryEdits) {
    // The session start fails.
    phone.initResults = {-1};
    bool shown = false;
    // The dialog still opens after the failure.
    execWhile(
        [&] {
            shown = form.isVisible();
            EXPECT_EQ(text("sEdit"), "");
            EXPECT_EQ(text("ssEdit"), "");
            // The library edits are emptied, while AsEdit keeps its default.
            EXPECT_EQ(text("AsEdit"), "18");
            EXPECT_EQ(checkedItem(), -1);
        },
        "Button2");
    EXPECT_TRUE(shown);
    // Exactly one error message reaches the UI.
    EXPECT_EQ(ui.eventsOf("message"), std::vector<std::string>{"ERROR:Can't Init GPB Mode"});
}

} // namespace
