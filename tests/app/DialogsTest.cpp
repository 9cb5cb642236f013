/*
 * Google Test checks of the About box, of layout rules shared by several dialogs, and of the
 * "Manager options" form TExpertsForm. They compare object names, texts and pixel geometry with
 * fixed expected values, press buttons and keys through QTest, and read results back from the
 * AppState the form writes and from the message events ScriptedUi records.
 */
#include "app/AboutBox.h"
#include "app/BevelPanel.h"
#include "app/ExpertsForm.h"
#include "appstate/AppState.h"
#include "appstate/Command.h"
#include "common/Version.h"
#include "forms/BadAddrForm.h"
#include "forms/OKBottomDlg.h"
#include "forms/PrefForm.h"
#include "tests/support/FakePhone.h"
#include "tests/support/ScriptedUi.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <initializer_list>

namespace {

TEST(AboutBox, ShowsTheProductAndClosesWithOkOrEnter) {
    TAboutBox box;
    EXPECT_EQ(box.windowTitle(), "About");
    EXPECT_EQ(box.size(), QSize(298, 213));
    EXPECT_EQ(box.findChild<BevelPanel*>("Panel1")->geometry(), QRect(8, 8, 281, 161));
    const auto labels = box.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    auto* product = box.findChild<QLabel*>("ProductName");
    auto* version = box.findChild<QLabel*>("Version");
    EXPECT_EQ(product->text(), kProductTitle);
    EXPECT_EQ(product->pos(), QPoint(8, 16));
    EXPECT_EQ(version->text(), "Simple application for view and modify NVM sections used by "
                               "poplular RUZ-series firmware MOD for Sony Jxx phones.");
    EXPECT_EQ(version->pos(), QPoint(8, 40));
    EXPECT_EQ(version->width(), 248);
    EXPECT_TRUE(version->wordWrap());
    auto* ok = box.findChild<QPushButton*>("OKButton");
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_EQ(ok->geometry(), QRect(111, 180, 75, 25));
    EXPECT_TRUE(ok->isDefault());

    // Each round starts from Rejected, so an Accepted result can only come from that round's OK
    // click or Return key.
    for (bool enter : {false, true}) {
        box.setResult(QDialog::Rejected);
        box.show();
        if (enter)
            QTest::keyClick(&box, Qt::Key_Return);
        else
            ok->click();
        EXPECT_FALSE(box.isVisible()) << enter;
        EXPECT_EQ(box.result(), QDialog::Accepted) << enter;
    }
}

// Every dialog keeps the About box's margin under its buttons (the forms
// designed with their outer size included) and none can be resized, since
// their controls do not follow the size.
TEST(DialogLayout, ButtonRowsSitAsInTheAboutBoxAndNoneResizes) {
    AppState state;
    ScriptedUi ui;
    FakePhone phone;
    // The dialogs are only constructed; FakePhone and ScriptedUi supply what the TPrefForm and
    // TExpertsForm constructors need.
    CommandContext ctx{state, phone.link(), ui};
    TAboutBox about;
    TExpertsForm options{state, ui};
    TPrefForm prefs{ctx};
    TBadAddrForm report;
    TOKBottomDlg question{nullptr, {}};
    for (QDialog* dialog :
         std::initializer_list<QDialog*>{&about, &options, &prefs, &report, &question}) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        int lowest = 0;
        for (const QPushButton* button : dialog->findChildren<QPushButton*>())
            lowest = std::max(lowest, button->geometry().bottom() + 1);
        EXPECT_NEAR(dialog->height() - lowest, 8, 1);
        // Equal minimum and maximum sizes mean the dialog has a fixed size.
        EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    }
}

class ExpertsFormTest : public ::testing::Test {
  protected:
    // EXPECT rather than ASSERT, so a missing control is reported by its name.
    template <typename T> T* control(const char* name) {
        T* c = form.findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    AppState state;
    ScriptedUi ui;
    TExpertsForm form{state, ui};
};

TEST_F(ExpertsFormTest, ControlsAsDesigned) {
    EXPECT_EQ(form.windowTitle(), "Manager options");
    // 257 by 220 with its frame.
    EXPECT_EQ(form.size(), QSize(251, 193));
    auto* label = control<QLabel>("Label1");
    EXPECT_EQ(label->pos(), QPoint(8, 11));
    EXPECT_EQ(label->text(), "Address and FW version for UFIF2.1 conversion:");
    const struct {
        const char* name;
        QRect bounds;
        const char* text;
    } texts[] = {
        {"StaticText1", {15, 59, 144, 17}, "Big slots from 18-:        to: 18- "},
        {"StaticText2", {15, 83, 154, 17}, "Small slots from 02-         to: 02- "},
        {"StaticText3",
         {16, 104, 209, 41},
         "Be careful changing this values! VIR3 mod uses only 18-09...18-29 and 02-10...02-14 "
         "slots for programs!"},
    };
    for (const auto& t : texts) {
        // Only position and height are compared, not width.
        EXPECT_EQ(control<QLabel>(t.name)->pos(), t.bounds.topLeft()) << t.name;
        EXPECT_EQ(control<QLabel>(t.name)->height(), t.bounds.height()) << t.name;
        EXPECT_EQ(control<QLabel>(t.name)->text(), t.text) << t.name;
    }
    for (auto [name, size] :
         {std::pair{"BSME1", QSize(22, 21)}, std::pair{"BSME2", QSize(24, 21)},
          std::pair{"SSME1", QSize(24, 21)}, std::pair{"SSME2", QSize(23, 21)}}) {
        auto* edit = control<QLineEdit>(name);
        EXPECT_EQ(edit->size(), size) << name;
        // Two characters at most, one slot number per edit.
        EXPECT_EQ(edit->maxLength(), 2) << name;
        // No mask: it would show "9_" for a one-digit number and a block cursor.
        EXPECT_TRUE(edit->inputMask().isEmpty()) << name;
    }
    // BSME1's starting text is not checked here.
    EXPECT_EQ(control<QLineEdit>("BSME2")->text(), "29");
    EXPECT_EQ(control<QLineEdit>("SSME1")->text(), "10");
    EXPECT_EQ(control<QLineEdit>("SSME2")->text(), "14");

    auto* list = control<QComboBox>("FWComboBox");
    EXPECT_EQ(list->geometry(), QRect(8, 24, 233, 21));
    EXPECT_TRUE(list->isEditable());
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i);
    EXPECT_EQ(entries, QStringList({"0x370000 - J7/70 3.10/4", "0x36A658 - J7/70 3.10/5",
                                    "0x36A658 - J7/70 3.6/5", "0x36A658 - J5/6 5.4.2/1",
                                    "0x37BDD8 - J5/6 5.4.2/4", "0x36A658 - J5/6 5.4.2/5",
                                    "0x37BDD8 - Z7 4.5.6/4"}));
    EXPECT_EQ(list->currentText(), "0x370000 - J7/70 3.10/4");

    const struct {
        const char* name;
        QRect bounds;
        const char* caption;
    } buttons[] = {{"Button3", {8, 160, 75, 25}, "Default"},
                   {"Button1", {88, 160, 75, 25}, "OK"},
                   {"Button2", {168, 160, 75, 25}, "Cancel"}};
    for (const auto& b : buttons) {
        EXPECT_EQ(control<QPushButton>(b.name)->geometry(), b.bounds) << b.name;
        EXPECT_EQ(control<QPushButton>(b.name)->text(), b.caption) << b.name;
    }
}

// Each range line reads whole: the first edit in the gap of blanks, the second
// after the line's last character, neither over a visible character.
TEST_F(ExpertsFormTest, TheRangeLinesShowEveryCharacter) {
    const struct {
        const char* line;
        const char* first;
        const char* last;
        const char* beforeGap;
        const char* afterGap;
    } lines[] = {{"StaticText1", "BSME1", "BSME2", "Big slots from 18-:", "to: 18-"},
                 {"StaticText2", "SSME1", "SSME2", "Small slots from 02-", "to: 02-"}};
    for (const auto& l : lines) {
        SCOPED_TRACE(l.line);
        auto* line = control<QLabel>(l.line);
        const QFontMetrics metrics(line->font());
        const QString text = line->text();
        // gapStart is where the blanks after the first part begin, toStart where "to:" begins, and
        // textEnd the end of the text without its trailing blank; the first edit must fit between
        // the first two and the second must start at or after the third.
        const int gapStart = line->x() + metrics.horizontalAdvance(l.beforeGap);
        const int toStart =
            line->x() + metrics.horizontalAdvance(text.left(text.indexOf(l.afterGap)));
        const int textEnd = line->x() + metrics.horizontalAdvance(text.trimmed());
        const QRect first = control<QLineEdit>(l.first)->geometry();
        const QRect last = control<QLineEdit>(l.last)->geometry();
        EXPECT_GE(first.left(), gapStart);
        EXPECT_LT(first.right(), toStart);
        EXPECT_GE(last.left(), textEnd);
        EXPECT_LE(textEnd, line->geometry().right() + 1); // the label shows all of it
        EXPECT_LE(last.right(), form.width() - 8);
    }
}

TEST_F(ExpertsFormTest, EditsTakeTwoDigits) {
    auto* edit = control<QLineEdit>("BSME1");
    form.show();
    edit->clear();
    edit->setFocus();
    // Traced: "1" is kept, "a" and "-" are refused, "2" is kept, then the two-character limit
    // drops "3" and "4", leaving "12".
    QTest::keyClicks(edit, "1a-234");
    EXPECT_EQ(edit->text(), "12");
    edit->setText("7");
    // A single digit shows as itself, with no padding in displayText.
    EXPECT_EQ(edit->text(), "7");
    EXPECT_EQ(edit->displayText(), "7");
    form.hide();
}

TEST_F(ExpertsFormTest, DefaultSetsTheEditsOnly) {
    // Index 6 is the last firmware entry; after Default the index is still 6 and the ranges keep
    // their defaults, so Default fills the four edits only.
    control<QComboBox>("FWComboBox")->setCurrentIndex(6);
    for (const char* name : {"BSME1", "BSME2", "SSME1", "SSME2"})
        control<QLineEdit>(name)->setText("55");
    control<QPushButton>("Button3")->click();
    EXPECT_EQ(control<QLineEdit>("BSME1")->text(), "09");
    EXPECT_EQ(control<QLineEdit>("BSME2")->text(), "29");
    EXPECT_EQ(control<QLineEdit>("SSME1")->text(), "10");
    EXPECT_EQ(control<QLineEdit>("SSME2")->text(), "14");
    EXPECT_EQ(state.firmware.index, 6);
    EXPECT_EQ(state.ranges, RangeSettings{});
}

TEST_F(ExpertsFormTest, RefusedOkLeavesTheDialogOpenAndAppliesNothing) {
    // The cases in order: an empty edit; small slots 10 to 08, 8 - 10 + 1 = -1 slots; big slots 00
    // to 98 (99) plus small 00 to 01 (2), 101 in all.
    const struct {
        const char* b1;
        const char* b2;
        const char* s1;
        const char* s2;
        const char* message;
    } cases[] = {
        {"", "29", "10", "14", "ERROR:Every slot number needs one or two digits."},
        {"09", "29", "10", "08",
         "ERROR:Small slots from 2-10 to 2-8 would be a negative number of slots."},
        {"00", "98", "00", "01",
         "ERROR:Big and small slots together are 101; the table holds at most 99."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Cleared each round so that each case must produce exactly one message event.
        ui.events.clear();
        form.show();
        control<QLineEdit>("BSME1")->setText(c.b1);
        control<QLineEdit>("BSME2")->setText(c.b2);
        control<QLineEdit>("SSME1")->setText(c.s1);
        control<QLineEdit>("SSME2")->setText(c.s2);
        control<QPushButton>("Button1")->click();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(ui.events, std::vector<std::string>{std::string("message:") + c.message});
        // acceptedRanges keeps its default, so a refused entry never reaches it.
        EXPECT_EQ(form.acceptedRanges(), RangeSettings{});
        form.hide();
    }
}

TEST_F(ExpertsFormTest, TheFirmwareListKeepsTheStateCurrent) {
    auto* list = control<QComboBox>("FWComboBox");
    list->setCurrentIndex(2);
    EXPECT_EQ(state.firmware.index, 2);
    EXPECT_EQ(state.firmware.text, "0x36A658 - J7/70 3.6/5");
    // Text that matches no entry gives index -1 and is kept as typed in state.firmware.text.
    list->setEditText("0x380000 - J7 own");
    EXPECT_EQ(state.firmware.index, -1);
    EXPECT_EQ(state.firmware.text, "0x380000 - J7 own");
    // Typing text equal to an entry selects that entry's index.
    list->setEditText("0x37BDD8 - Z7 4.5.6/4");
    EXPECT_EQ(state.firmware.index, 6);

    // Loading puts the stored choice back, a typed text included.
    state.firmware.index = 1;
    state.firmware.text = "0x36A658 - J7/70 3.10/5";
    // showSettings puts state.firmware back into the list; index 1 with its entry's text shows
    // that entry.
    form.showSettings();
    EXPECT_EQ(list->currentText(), "0x36A658 - J7/70 3.10/5");
    state.firmware.index = -1;
    state.firmware.text.clear();
    // Index -1 with empty text shows an empty edit and leaves the index at -1.
    form.showSettings();
    EXPECT_EQ(list->currentText(), "");
    EXPECT_EQ(state.firmware.index, -1);
}

} // namespace
