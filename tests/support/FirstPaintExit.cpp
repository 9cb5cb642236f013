// Preloaded (LD_PRELOAD) into the installed window by the package check: the
// first paint of a shown window ends the process with status 0, so a window
// that starts, finds its library and draws itself passes without a person.
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <unistd.h>

namespace {

class FirstPaintExit : public QObject {
  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint)
            return false;
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window()->isVisible()) {
            // Queued, so that the whole window is painted first.
            QMetaObject::invokeMethod(
                this, [] { ::_exit(0); }, Qt::QueuedConnection);
        }
        return false;
    }
};

void InstallFirstPaintExit() {
    QCoreApplication::instance()->installEventFilter(new FirstPaintExit);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallFirstPaintExit)
