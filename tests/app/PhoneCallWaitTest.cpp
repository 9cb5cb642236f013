#include "app/AboutBox.h"
#include "app/ExpertsForm.h"
#include "app/MainWindow.h"
#include "app/QtUi.h"
#include "app/WindowCallWaiter.h"
#include "appstate/Command.h"
#include "forms/PrefForm.h"
#include "grid/IconForm.h"
#include "grid/SlotGridView.h"
#include "settings/SettingsStore.h"
#include "tests/app/BoxWatcher.h"
#include "tests/support/FakePhone.h"
#include "tests/support/HangGuard.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace {

// Holds the phone call that passes it until released.
class Gate {
  public:
    void pass() {
        std::unique_lock lock(mutex_);
        waiting = true;
        opened_.wait(lock, [this] { return open_; });
        waiting = false;
    }
    void release() {
        {
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    std::atomic<bool> waiting{false};

  private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int count = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// The window as the program builds it, its phone calls made through the
// waiter, on a fake phone whose size query of slot 18-10 waits at a gate.
struct WaitingWindow {
    QTemporaryDir dir;
    AppState state;
    FakePhone phone;
    Gate gate;
    PhoneLink gated = phone.link();
    QtUi ui;
    WindowCallWaiter waiter{ui};
    PhoneLink link = WaitedPhoneLink(gated, waiter);
    CommandContext ctx{state, link, ui};
    SettingsStore settings{dir.filePath("adeduze.INI").toStdString()};
    TForm1 form1{ctx, settings};
    TAboutBox aboutBox{&form1};
    TPrefForm prefForm{ctx, &form1};
    TExpertsForm expertsForm{state, ui, &form1};
    TIconForm iconForm;

    WaitingWindow() {
        gated.GetNVMFileSize = [this, inner = phone.link().GetNVMFileSize](uint8_t s, uint8_t f) {
            if (s == 18 && f == 10)
                gate.pass();
            return inner(s, f);
        };
        form1.attachWindows({&aboutBox, &prefForm, &expertsForm, &iconForm});
        ui.attach(form1.uiWindows());
    }
    template <typename T> T* control(const char* name) { return form1.findChild<T*>(name); }
};

// Runs `whileHeld` once, on the window's thread, while the gated call waits;
// then releases the call.
void WhileTheCallWaits(Gate& gate, QTimer& poll, const std::function<void()>& whileHeld) {
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&gate, &poll, whileHeld] {
        if (!gate.waiting)
            return;
        poll.stop();
        whileHeld();
        gate.release();
    });
    poll.start();
}

TEST(PhoneCallWait, TheWindowPaintsHoldsInputAndShowsProgressWhileACallRuns) {
    WaitingWindow w;
    BoxWatcher answers; // "Update done!" at the end
    w.form1.show();
    auto* bar = w.control<QProgressBar>("ProgressBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible());

    bool checked = false;
    QTimer poll;
    WhileTheCallWaits(w.gate, poll, [&] {
        checked = true;
        // The window still paints.
        auto* grid = w.control<SlotGridView>("DrawGrid1");
        PaintCounter paints(grid->viewport());
        grid->viewport()->update();
        EXPECT_TRUE(QTest::qWaitFor([&] { return paints.count > 0; }, kHangGuardMs))
            << "no paint reached the grid";
        // The first slot is done: 1 of the 26 configured slots.
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->maximum(), 26);
        EXPECT_EQ(bar->value(), 1);
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
        // Clicks are held: neither About nor a second refresh starts.
        const size_t callsBefore = w.phone.calls.size();
        QTimer::singleShot(0, &w.aboutBox, [&] { w.aboutBox.reject(); });
        QTest::mouseClick(w.control<QPushButton>("Button2"), Qt::LeftButton);
        QTest::mouseClick(w.control<QPushButton>("Button1"), Qt::LeftButton);
        EXPECT_FALSE(w.aboutBox.isVisible());
        EXPECT_EQ(w.phone.calls.size(), callsBefore);
        // Closing waits for the command to end.
        w.form1.close();
        EXPECT_TRUE(w.form1.isVisible());
    });
    w.control<QPushButton>("Button1")->click();

    EXPECT_TRUE(checked);
    EXPECT_EQ(answers.boxes, std::vector<std::string>{" :Update done!"});
    EXPECT_EQ(w.phone.calls.back(), "EndGBPMode()");
    EXPECT_EQ(w.phone.openSessions(), 0);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The close asked for during the call happened once the command ended.
    EXPECT_FALSE(w.form1.isVisible());
}

} // namespace
