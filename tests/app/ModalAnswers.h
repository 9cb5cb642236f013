#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>
#include <string>
#include <vector>

// Plays the person at the screen: every window that waits for an answer (a
// message box, a modal dialog) is answered by the next answer the test
// queued, in the order the test expects the windows. While a phone call runs
// the cursor is busy and the window takes no input, so nothing is answered
// then. A window that comes unasked is recorded and dismissed, and an answer
// that leaves its window open is a failure too: a run never hangs on a window.
class ModalAnswers : public QObject {
  public:
    ModalAnswers();
    ~ModalAnswers() override;
    ModalAnswers(const ModalAnswers&) = delete;
    ModalAnswers& operator=(const ModalAnswers&) = delete;

    // The next waiting window must be a T (described as `what` in failures);
    // `answer` looks at it and closes it, as the person would.
    // NOLINTNEXTLINE(performance-unnecessary-value-param): clang-tidy 14 misses the move below
    template <typename T> void then(std::string what, std::function<void(T&)> answer) {
        queue(
            std::move(what), [](QWidget* w) { return dynamic_cast<T*>(w) != nullptr; },
            [answer = std::move(answer)](QWidget* w) { answer(dynamic_cast<T&>(*w)); });
    }

    // The next waiting window must be the message box "CAPTION:text";
    // `whileOpen` runs while it is open, then OK is pressed.
    void thenBox(std::string captionAndText, std::function<void(QMessageBox&)> whileOpen = {});

    // Waits, within a bound, until every queued answer was given, then fails
    // the test for each one that found no window and for each window that
    // came unasked, and forgets both.
    void expectAllAnswered();

    // "CAPTION:text" of a message box.
    static std::string BoxText(const QMessageBox& box);

  private:
    struct Answer {
        std::string what;
        std::function<bool(QWidget*)> fits;
        std::function<void(QWidget*)> give;
    };
    void queue(std::string what, std::function<bool(QWidget*)> fits,
               std::function<void(QWidget*)> give);
    void look();
    QWidget* waitingWindow() const;
    void answer(QWidget* window);

    std::deque<Answer> answers_;
    // Windows whose answer is being given; a nested window may come meanwhile.
    std::vector<QPointer<QWidget>> answering_;
    std::vector<std::string> unasked_;
    QTimer timer_;
};
