/*
 * Builds the fixed-size About dialog: a bevelled panel holding the product title and a wrapped
 * description, plus an OK button that accepts the dialog. Every place and size is given in form
 * units and goes through FormScale, so the layout grows with the form's scale.
 */
#include "app/AboutBox.h"

#include "app/BevelPanel.h"
#include "common/Version.h"
#include "forms/FormFont.h"
#include "forms/FormPlacement.h"

#include <QLabel>
#include <QPushButton>

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName("AboutBox");
    setWindowTitle("About");
    setFont(FormFont());
    const FormScale scale(this);
    setFixedSize(scale(QSize(298, 213)));
    setWindowFlags(windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    new CentreOnShow(this, parent);

    Panel1 = new BevelPanel(this);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(scale(QRect(8, 8, 281, 161)));

    ProductName = new QLabel(kProductTitle, Panel1);
    ProductName->setObjectName("ProductName");
    ProductName->move(scale(QPoint(8, 16)));
    // Sizes the label to fit its single line of text.
    ProductName->adjustSize();

    Version = new QLabel("Simple application for view and modify NVM sections used by poplular "
                         "RUZ-series firmware MOD for Sony Jxx phones.",
                         Panel1);
    Version->setObjectName("Version");
    Version->setWordWrap(true);
    Version->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The height comes from heightForWidth at the scaled width, so the wrapped text gets exactly
    // the lines it needs.
    Version->setGeometry(scale(8), scale(40), scale(248), Version->heightForWidth(scale(248)));

    OKButton = new QPushButton("OK", this);
    OKButton->setObjectName("OKButton");
    OKButton->setGeometry(scale(QRect(111, 180, 75, 25)));
    // As the default button, OK is pressed by Enter.
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}
