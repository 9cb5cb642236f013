/*
 * Builds the report dialog at fixed positions scaled to the screen's dpi, then fills its memo and
 * runs it modally each time a report is shown.
 */
#include "forms/BadAddrForm.h"

#include "forms/FormFont.h"
#include "forms/FormPlacement.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

TBadAddrForm::TBadAddrForm(QWidget* parent) : QDialog(parent) {
    setObjectName("BadAddrForm");
    setWindowTitle("BadAddrForm");
    setFont(FormFont());
    const FormScale scale(this);
    // At 96 dpi the outer 363 x 349 gives a client area of 357 x 322.
    setFixedSize(scale(ClientSizeForOuter(363, 349)));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Over is null, so each showing centres the dialog on its screen.
    new CentreOnShow(this, nullptr);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setGeometry(scale(QRect(8, 8, 337, 273)));
    // A placeholder; showLines replaces it before every showing.
    Memo1->setPlainText("Memo1");
    // A report to read and copy (Ctrl+C), never to edit; Enter reaches OK.
    Memo1->setReadOnly(true);
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    Button1 = new QPushButton("OK", this);
    Button1->setObjectName("Button1");
    Button1->setGeometry(scale(QRect(136, 288, 75, 25)));
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

void TBadAddrForm::showLines(const std::vector<std::string>& lines) {
    QStringList text;
    for (const std::string& line : lines)
        text << QString::fromStdString(line);
    // An empty vector leaves the memo empty.
    Memo1->setPlainText(text.join('\n'));
    // Blocks until OK, Enter or Esc closes the dialog.
    exec();
}
