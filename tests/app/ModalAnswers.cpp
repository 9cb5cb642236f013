#include "tests/app/ModalAnswers.h"

#include "tests/support/HangGuard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::string Describe(QWidget* window) {
    if (auto* box = qobject_cast<QMessageBox*>(window))
        return "the box \"" + ModalAnswers::BoxText(*box) + "\"";
    return window->objectName().toStdString() + " \"" + window->windowTitle().toStdString() + "\"";
}

// Closes a window the way that takes nothing: Cancel, Esc, the close box.
void Dismiss(QWidget* window) {
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else
        window->close();
}

} // namespace

ModalAnswers::ModalAnswers() {
    connect(&timer_, &QTimer::timeout, this, &ModalAnswers::look);
    timer_.start(10);
}

ModalAnswers::~ModalAnswers() {
    for (const Answer& a : answers_)
        ADD_FAILURE() << "no window came for the answer to " << a.what;
    for (const std::string& window : unasked_)
        ADD_FAILURE() << "a window came unasked: " << window;
}

void ModalAnswers::thenBox(std::string captionAndText,
                           std::function<void(QMessageBox&)> whileOpen) {
    std::string what = "the box \"" + captionAndText + "\"";
    then<QMessageBox>(std::move(what), [expected = std::move(captionAndText),
                                        whileOpen = std::move(whileOpen)](QMessageBox& box) {
        EXPECT_EQ(BoxText(box), expected);
        if (whileOpen)
            whileOpen(box);
        QAbstractButton* ok = box.button(QMessageBox::Ok);
        ASSERT_NE(ok, nullptr) << "the box has no OK button";
        QTest::mouseClick(ok, Qt::LeftButton);
    });
}

void ModalAnswers::expectAllAnswered() {
    // What is still queued afterwards is reported below.
    // Only a failing test waits the hang guard out: a passing one has had
    // every window by then.
    static_cast<void>(QTest::qWaitFor([this] { return answers_.empty(); }, kHangGuardMs));
    for (const Answer& a : answers_)
        ADD_FAILURE() << "no window came for the answer to " << a.what;
    for (const std::string& window : unasked_)
        ADD_FAILURE() << "a window came unasked: " << window;
    answers_.clear();
    unasked_.clear();
}

std::string ModalAnswers::BoxText(const QMessageBox& box) {
    return box.windowTitle().toStdString() + ":" + box.text().toStdString();
}

void ModalAnswers::queue(std::string what, std::function<bool(QWidget*)> fits,
                         std::function<void(QWidget*)> give) {
    answers_.push_back({std::move(what), std::move(fits), std::move(give)});
}

void ModalAnswers::look() {
    QWidget* window = waitingWindow();
    if (!window)
        return;
    answering_.emplace_back(window);
    // Answered from a queued call rather than from this timer: a timer does
    // not fire again while its own slot runs, and an answer may open a
    // window of its own that must be answered meanwhile.
    QTimer::singleShot(0, this, [this, guard = QPointer<QWidget>(window)] {
        if (guard)
            answer(guard);
    });
}

QWidget* ModalAnswers::waitingWindow() const {
    // A busy cursor: a phone call runs and the window takes no input.
    if (QApplication::overrideCursor())
        return nullptr;
    const auto taken = [this](QWidget* w) {
        return std::any_of(answering_.begin(), answering_.end(),
                           [w](const QPointer<QWidget>& a) { return a == w; });
    };
    // A message box stands in front of the dialog that was open before it
    // (a dialog shows its window only after its show event, whose command
    // may show a box first).
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !taken(w) && qobject_cast<QMessageBox*>(w))
            return w;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible() && !taken(modal))
        return modal;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !taken(w) && qobject_cast<QDialog*>(w) && w->isModal())
            return w;
    return nullptr;
}

void ModalAnswers::answer(QWidget* window) {
    const QPointer<QWidget> guard(window);
    if (answers_.empty() || !answers_.front().fits(window)) {
        unasked_.push_back(Describe(window));
        Dismiss(window);
    } else {
        const Answer next = std::move(answers_.front());
        answers_.pop_front();
        next.give(window);
        if (guard && guard->isVisible()) {
            ADD_FAILURE() << "the answer to " << next.what << " left it open";
            Dismiss(guard);
        }
    }
    std::erase_if(answering_, [&guard](const QPointer<QWidget>& a) { return !a || a == guard; });
}
