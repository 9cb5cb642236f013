#include "app/MessageBoxes.h"

#include "forms/FormPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>

void ShapeMessageBox(QMessageBox& box) {
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
    new CentreOnShow(&box, nullptr);
}

void ShowOwnerlessMessage(const QString& text, const QString& caption, QMessageBox::Icon icon) {
    // Given an empty title the window system shows the program's name; a
    // blank one shows as the empty caption it is.
    QMessageBox box(icon, caption.isEmpty() ? QStringLiteral(" ") : caption, text, QMessageBox::Ok);
    ShapeMessageBox(box);
    box.setWindowModality(QApplication::activeModalWidget() ? Qt::ApplicationModal : Qt::NonModal);
    QEventLoop loop;
    QObject::connect(&box, &QMessageBox::finished, &loop, &QEventLoop::quit);
    box.show();
    // Take the keyboard, so Enter answers the box even where no window
    // manager hands focus to new windows.
    box.raise();
    box.activateWindow();
    loop.exec();
}

void BringOpenBoxForward() {
    QWidget* box = QApplication::activeModalWidget();
    if (!box) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && qobject_cast<QDialog*>(w))
                box = w;
    }
    if (box) {
        box->raise();
        box->activateWindow();
    }
    QApplication::beep();
}
