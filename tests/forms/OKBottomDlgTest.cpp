/*
 * Checks the conversion question dialog: its fixed layout and texts, which ConversionAnswer each
 * way of closing it gives, and how it borrows a combo box from another window while it asks.
 * ListOwner builds a window that owns a two-item list at a known place, and the dialog is given
 * that list plus a callback. AskWhile queues work to run inside ask()'s modal loop and then
 * returns the answer. While the question is open the list must sit in the dialog at a fixed point.
 * Once it closes, the list must be back in its window at its old place, visible and with its pick,
 * and the callback must have run exactly once.
 */
#include "forms/OKBottomDlg.h"

#include "tests/support/HangGuard.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The Options dialog's side: a window holding the firmware list.
struct ListOwner {
    QWidget window;
    // The window is the list's Qt parent, so the list lives and dies with the window unless the
    // dialog still holds it.
    QComboBox* list = new QComboBox(&window);
    ListOwner() {
        list->addItems({"0x370000 - J7/70 3.10/4", "0x37BDD8 - Z7 4.5.6/4"});
        // (30, 40) differs from the dialog's (16, 107), so a list that is not moved back fails the
        // position check.
        list->move(30, 40);
    }
};

// Runs `inside` once the dialog's event loop runs.
ConversionAnswer AskWhile(TOKBottomDlg& dialog, std::function<void()> inside) {
    // A zero-delay single shot fires only once an event loop runs, which is inside ask() after the
    // dialog has shown and lent the list. Calling `inside` directly would run before any of that.
    // Tying it to the dialog drops the call if the dialog is gone.
    QTimer::singleShot(0, &dialog, std::move(inside));
    return dialog.ask();
}

TEST(OKBottomDlgTest, Layout) {
    // No list and an empty callback, so only the dialog's own controls are checked.
    TOKBottomDlg dialog(nullptr, {});
    EXPECT_EQ(dialog.objectName(), "OKBottomDlg");
    EXPECT_EQ(dialog.windowTitle(), "Dialog");
    EXPECT_EQ(dialog.size(), QSize(313, 244));
    const auto text = [&](const char* name) { return dialog.findChild<QLabel*>(name)->text(); };
    EXPECT_EQ(text("StaticText3"), "Please read this text!!!");
    auto* heading = dialog.findChild<QLabel*>("StaticText3");
    EXPECT_EQ(heading->font().pixelSize(), 19);
    // Whole, on one line, centred where it was placed.
    EXPECT_FALSE(heading->wordWrap());
    // The label is at least as wide as its text's advance, so nothing is clipped.
    EXPECT_GE(heading->width(), QFontMetrics(heading->font()).horizontalAdvance(heading->text()));
    // QRect's centre uses the inclusive right edge: (56 + 241) / 2 gives x = 148, and one pixel
    // either way is allowed.
    EXPECT_NEAR(heading->geometry().center().x(), QRect(56, 16, 186, 28).center().x(), 1);
    EXPECT_EQ(text("StaticText1"),
              "You're trying to upload UFIF 2.0 version program! This is an older format and it "
              "may not work on some VIR3 firmwares. Do you want to convert this program to UFIF "
              "2.1 - compatible format?");
    EXPECT_EQ(text("StaticText2"),
              "If you using VIR3 MOD and want to convert this program select correct firmware and "
              "press \"Yes\" button. Press \"No\" if you still using ZUV2 MOD, or simply want to "
              "upload program \"as is\" without converting.");
    // The buttons are 75 wide and 80 apart: 47, 127, 207.
    const struct {
        const char* name;
        const char* caption;
        QRect bounds;
    } buttons[] = {{"OKBtn", "Yes", {47, 212, 75, 25}},
                   {"Button1", "No", {127, 212, 75, 25}},
                   {"CancelBtn", "Cancel", {207, 212, 75, 25}}};
    for (const auto& b : buttons) {
        auto* button = dialog.findChild<QPushButton*>(b.name);
        // ASSERT ends the test here rather than dereference a null button below.
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->text(), b.caption);
        EXPECT_EQ(button->geometry(), b.bounds);
    }
}

TEST(OKBottomDlgTest, AnswersAndLendsTheFirmwareList) {
    struct Case {
        const char* how;
        std::function<void(TOKBottomDlg&)> answer;
        ConversionAnswer expected;
    };
    // Returns a callback bound to one button name, so each case can click a different button.
    const auto click = [](const char* name) {
        return [name](TOKBottomDlg& d) { d.findChild<QPushButton*>(name)->click(); };
    };
    // Cancel, Esc and the close box must all end as Cancel.
    const Case cases[] = {
        {"Yes", click("OKBtn"), ConversionAnswer::Yes},
        {"No", click("Button1"), ConversionAnswer::No},
        {"Cancel", click("CancelBtn"), ConversionAnswer::Cancel},
        {"Esc", [](TOKBottomDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); },
         ConversionAnswer::Cancel},
        {"close box", [](TOKBottomDlg& d) { d.close(); }, ConversionAnswer::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Each case gets a fresh owner, so a list left in an earlier dialog cannot pass a later
        // case.
        ListOwner owner;
        int hidden = 0;
        // The callback checks that the list is already back in its window when it runs, and counts
        // its runs.
        TOKBottomDlg dialog(owner.list, [&] {
            EXPECT_EQ(owner.list->parentWidget(), &owner.window); // given back first
            ++hidden;
        });
        bool lent = false;
        const ConversionAnswer answer = AskWhile(dialog, [&] {
            // Recorded rather than asserted, so that a list that was never lent fails after ask()
            // returns.
            lent = owner.list->parentWidget() == &dialog;
            // 48 + 57 + 2 gives y = 107.
            EXPECT_EQ(owner.list->pos(), QPoint(16, 48 + 57 + 2));
            EXPECT_FALSE(owner.list->isHidden());
            c.answer(dialog);
        });
        EXPECT_TRUE(lent);
        EXPECT_EQ(answer, c.expected);
        // Exactly once for every way of closing, Esc and the close box included.
        EXPECT_EQ(hidden, 1);
        EXPECT_EQ(owner.list->parentWidget(), &owner.window);
        EXPECT_EQ(owner.list->pos(), QPoint(30, 40));
        EXPECT_FALSE(owner.list->isHidden());
    }
}

// Enter answers Yes also after a firmware was picked in the lent list, and
// the question stands in the middle of the screen every time.
TEST(OKBottomDlgTest, EnterIsYesAfterPickingAFirmwareAndTheQuestionIsCentred) {
    ListOwner owner;
    TOKBottomDlg dialog(owner.list, {});
    // If Enter does nothing, this rejects the dialog so the round ends as Cancel and fails the Yes
    // check instead of hanging.
    QTimer unanswered; // ends the question should Enter do nothing
    unanswered.setSingleShot(true);
    QObject::connect(&unanswered, &QTimer::timeout, &dialog, &QDialog::reject);
    // A second round checks that centring and Enter still work after the list has been returned
    // and lent again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        QPoint centre;
        const ConversionAnswer answer = AskWhile(dialog, [&] {
            // Sampled while the dialog is shown, since that is when it is placed.
            centre = dialog.frameGeometry().center();
            // Started inside the loop, so it only times the open question.
            unanswered.start(kHangGuard);
            owner.list->setFocus();
            // Down changes the pick in the focused list before Enter is pressed.
            QTest::keyClick(owner.list, Qt::Key_Down);
            // An editable combo passes keys to its line edit, so Enter goes to whichever widget
            // really has them.
            QTest::keyClick(owner.list->lineEdit() ? static_cast<QWidget*>(owner.list->lineEdit())
                                                   : owner.list,
                            Qt::Key_Return);
        });
        // Stopped so it cannot fire during the next round.
        unanswered.stop();
        EXPECT_EQ(answer, ConversionAnswer::Yes);
        const QPoint screenCentre = dialog.screen()->availableGeometry().center();
        // A two-pixel Manhattan distance allows for rounding of odd frame sizes.
        EXPECT_LE((centre - screenCentre).manhattanLength(), 2);
    }
}

TEST(OKBottomDlgTest, PickedFirmwareStaysPickedAfterTheQuestion) {
    ListOwner owner;
    TOKBottomDlg dialog(owner.list, {});
    for (int round = 0; round < 2; ++round) { // lent and returned more than once
        AskWhile(dialog, [&] {
            // Index 1 is the second firmware entry.
            owner.list->setCurrentIndex(1);
            dialog.findChild<QPushButton*>("OKBtn")->click();
        });
        // The pick made in the dialog stays after the list goes back.
        EXPECT_EQ(owner.list->currentText(), "0x37BDD8 - Z7 4.5.6/4");
        EXPECT_EQ(owner.list->parentWidget(), &owner.window);
    }
}

TEST(OKBottomDlgTest, DestroyedDialogLeavesTheListWithItsOwner) {
    ListOwner owner;
    {
        TOKBottomDlg dialog(owner.list, {});
        // Showing alone is enough to lend the list.
        dialog.show();
        EXPECT_EQ(owner.list->parentWidget(), &dialog);
    }
    // Destroying the dialog while the list is lent must hand it back, not delete it with the
    // dialog's children; the count of 2 shows it is still whole.
    EXPECT_EQ(owner.list->parentWidget(), &owner.window);
    EXPECT_EQ(owner.list->count(), 2);
}

} // namespace
