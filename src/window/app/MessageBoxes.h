#pragma once

#include <QMessageBox>
#include <QString>

// A message box as every box of the manager is: a title and a close button
// in its frame (no minimise or maximise), centred on the screen when shown.
void ShapeMessageBox(QMessageBox& box);

// A message box with one OK button and no owner window. It returns when the
// box is closed, but the main window stays usable meanwhile (a command shows
// its results this way); while a modal dialog runs it is modal itself, or the
// dialog would keep it from being answered.
void ShowOwnerlessMessage(const QString& text, const QString& caption,
                          QMessageBox::Icon icon = QMessageBox::NoIcon);

// A click the window refuses while a command waits for an answer: the box or
// dialog that waits is brought to the front, with a beep.
void BringOpenBoxForward();
