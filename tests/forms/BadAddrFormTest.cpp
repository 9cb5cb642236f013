/*
 * Checks the dialog that shows a list of lines until OK is pressed: its designed names, captions
 * and places, that the lines are shown one per row, and that OK or Enter closes it as accepted. A
 * zero-delay timer acts inside the dialog while it is open, since showing the lines does not
 * return until the dialog closes.
 */
#include "forms/BadAddrForm.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(BadAddrFormTest, ShowsTheLinesUntilOK) {
    TBadAddrForm form;
    EXPECT_EQ(form.objectName(), "BadAddrForm");
    EXPECT_EQ(form.windowTitle(), "BadAddrForm");
    auto* memo = form.findChild<QPlainTextEdit*>("Memo1");
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->toPlainText(), "Memo1");
    EXPECT_EQ(memo->geometry(), QRect(8, 8, 337, 273));
    auto* ok = form.findChild<QPushButton*>("Button1");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_EQ(ok->geometry(), QRect(136, 288, 75, 25));

    bool shown = false;
    // A zero timer fires only once the event loop runs, here while the dialog is open, so it sees
    // the dialog shown and then closes it.
    QTimer::singleShot(0, &form, [&] {
        shown = form.isVisible();
        EXPECT_EQ(memo->toPlainText(),
                  "offset: 52; UFIF Address:3581696\noffset: 60; UFIF Address:3581697");
        ok->click();
    });
    // The lines appear joined with newlines, in the given order.
    form.showLines({"offset: 52; UFIF Address:3581696", "offset: 60; UFIF Address:3581697"});
    EXPECT_TRUE(shown);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The text stays for the next showing.
    EXPECT_EQ(memo->toPlainText(),
              "offset: 52; UFIF Address:3581696\noffset: 60; UFIF Address:3581697");
}

// Enter closes the report wherever the focus is; the memo is read and copied,
// never edited.
TEST(BadAddrFormTest, EnterPressesOKAndTheMemoOnlyCopies) {
    TBadAddrForm form;
    auto* memo = form.findChild<QPlainTextEdit*>("Memo1");
    ASSERT_NE(memo, nullptr);
    QString copied;
    // Typed text must leave the memo unchanged; Ctrl+A and Ctrl+C must copy the whole text; Return
    // must accept the dialog even with the focus in the memo.
    QTimer::singleShot(0, &form, [&] {
        memo->setFocus();
        QTest::keyClicks(memo, "typed");
        QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
        copied = QGuiApplication::clipboard()->text();
        QTest::keyClick(memo, Qt::Key_Return);
    });
    form.showLines({"offset: 40; UFIF Address:3581696"});
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(memo->toPlainText(), "offset: 40; UFIF Address:3581696");
    EXPECT_EQ(copied, "offset: 40; UFIF Address:3581696");
}

} // namespace
