/*
 * Runs one phone call on a worker thread while a local event loop on the window's thread keeps
 * painting and drives a one-second timer that reports the elapsed seconds through the Ui. The
 * input filter and the busy cursor are scoped objects, so both are undone when await returns.
 */
#include "app/WindowCallWaiter.h"

#include "common/Ui.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <future>
#include <thread>

namespace {

// Drops the person's input while installed on the application.
class InputHold : public QObject {
  public:
    InputHold() { qApp->installEventFilter(this); }
    ~InputHold() override { qApp->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            // Returning true swallows the event, so clicks, keys, shortcuts, wheel and context
            // menus never reach a window; paint, timer and queued events still pass.
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

class BusyCursor {
  public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace

int32_t WindowCallWaiter::await(const std::function<int32_t()>& call) {
    const InputHold hold;
    const BusyCursor cursor;
    QEventLoop loop;

    QElapsedTimer elapsed;
    elapsed.start();
    QTimer seconds;
    seconds.setInterval(1000);
    // Whole seconds, truncated: the ticks at about 1000 and 2000 ms show 1 and 2, and nothing
    // shows before the first second.
    QObject::connect(&seconds, &QTimer::timeout, &loop, [this, &elapsed] {
        ui_.showWaiting(static_cast<int>(elapsed.elapsed() / 1000));
    });
    seconds.start();

    std::packaged_task<int32_t()> task(call);
    std::future<int32_t> answer = task.get_future();
    // The task and the loop are captured by reference; this holds because the thread is joined
    // before either goes out of scope.
    std::thread worker([&task, &loop] {
        task();
        // Queued, so quit runs on the window's thread; if the call ends before exec starts, the
        // queued quit still ends the loop once it runs.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // The loop also ends when the application quits; the call never is cut off.
    answer.wait();
    worker.join();
    // get() rethrows whatever the call threw, since packaged_task stores it in the future.
    return answer.get();
}
