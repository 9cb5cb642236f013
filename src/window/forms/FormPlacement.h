#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>

// `client`, the client area of a window framed by `frame`, moved and where
// need be shrunk so that the whole frame lies inside `area`; unchanged when
// it does already.
inline QRect FitOnScreen(QRect client, const QMargins& frame, const QRect& area) {
    const QRect room = area.marginsRemoved(frame);
    client.setSize(client.size().boundedTo(room.size()).expandedTo(QSize(1, 1)));
    client.moveLeft(std::clamp(client.left(), room.left(),
                               std::max(room.left(), room.left() + room.width() - client.width())));
    client.moveTop(std::clamp(client.top(), room.top(),
                              std::max(room.top(), room.top() + room.height() - client.height())));
    return client;
}

// Centres a form each time it is shown: on the window `over`, or on the
// screen when that is null. Before a form is first mapped the window manager
// has not told its frame yet; the frame of a window already shown stands in
// for it, so the first showing lands where every later one does.
class CentreOnShow : public QObject {
  public:
    CentreOnShow(QWidget* form, QWidget* over) : QObject(form), form_(form), over_(over) {
        form->installEventFilter(this);
    }

    // The frame around `form`'s client area, or that of another visible window
    // while its own is not known yet.
    static QMargins FrameOf(const QWidget* form) {
        const auto margins = [](const QWidget* w) {
            const QRect outer = w->frameGeometry(), inner = w->geometry();
            return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                            outer.right() - inner.right(), outer.bottom() - inner.bottom());
        };
        // Only a framed window's margins will do: popups and tool windows
        // have none or odd ones.
        const auto framed = [&margins](const QWidget* w) {
            const Qt::WindowType type = w->windowType();
            const QMargins m = margins(w);
            return (type == Qt::Window || type == Qt::Dialog) && !m.isNull() && m.left() >= 0 &&
                   m.top() >= 0 && m.right() >= 0 && m.bottom() >= 0 && m.left() < 64 &&
                   m.top() < 64 && m.right() < 64 && m.bottom() < 64;
        };
        if (framed(form))
            return margins(form);
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w != form && w->isVisible() && framed(w))
                return margins(w);
        return {};
    }

    // Places `form` so that its frame's centre is the centre of `area`, as
    // far as the form stays whole on the screen around that centre.
    static void Centre(QWidget* form, const QRect& area) {
        const QMargins frame = FrameOf(form);
        QRect outer(QPoint(), form->size().grownBy(frame));
        outer.moveCenter(area.center());
        const QRect client(outer.topLeft() + QPoint(frame.left(), frame.top()), form->size());
        const QScreen* screen = QGuiApplication::screenAt(area.center());
        if (!screen)
            screen = form->screen();
        form->setGeometry(screen ? FitOnScreen(client, frame, screen->availableGeometry())
                                 : client);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == form_ && event->type() == QEvent::Show) {
            if (over_)
                Centre(form_, over_->frameGeometry());
            else if (const QScreen* screen = form_->screen())
                Centre(form_, screen->availableGeometry());
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QWidget* form_;
    QPointer<QWidget> over_;
};
