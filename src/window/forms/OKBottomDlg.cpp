/*
 * Builds the conversion question with a fixed, dpi-scaled layout and maps its three buttons to
 * result codes that ask() turns into a ConversionAnswer. On each showing the dialog borrows the
 * firmware list, noting its parent, position and visibility, and places it under the first text
 * between Yes and No in the tab order. Hiding the dialog, or destroying it, gives the list back.
 * The flag listLent_ keeps the lending and the return paired, so a second show or a second return
 * does nothing.
 */
#include "forms/OKBottomDlg.h"

#include "forms/FormFont.h"
#include "forms/FormPlacement.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

namespace {

// Result codes of exec(); Rejected (Esc, the close box) is Cancel.
constexpr int kYes = QDialog::Accepted;
// Any value other than Accepted (1) and Rejected (0) lets exec tell No apart from Yes and from
// Cancel.
constexpr int kNo = 2;

QLabel* centredText(QWidget* parent, const char* name, const QString& text, QRect bounds) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(bounds);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, QRect bounds) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(bounds);
    return b;
}

} // namespace

TOKBottomDlg::TOKBottomDlg(QComboBox* firmwareList, std::function<void()> onHidden, QWidget* parent)
    : QDialog(parent), firmwareList_(firmwareList), onHidden_(std::move(onHidden)) {
    setObjectName("OKBottomDlg");
    setWindowTitle("Dialog");
    setFont(FormFont());
    const FormScale scale(this);
    // At 96 dpi this is 313 x 244; at 144 dpi the ratio is 1.5 and it becomes 470 x 366.
    setFixedSize(scale(QSize(313, 244)));
    setModal(true);
    new CentreOnShow(this, nullptr);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName("Bevel1");
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(scale(QRect(8, 8, 297, 193)));

    StaticText3 =
        centredText(this, "StaticText3", "Please read this text!!!", scale(QRect(56, 16, 186, 28)));
    QFont big = StaticText3->font();
    // A pixel size does not grow with the dpi by itself: 19 at 96 dpi, 29 at 144 dpi.
    big.setPixelSize(scale(19));
    StaticText3->setFont(big);
    // The heading is one line: where the face draws it wider than its place,
    // the place grows evenly on both sides.
    StaticText3->setWordWrap(false);
    // Four scaled pixels of slack beyond the text's advance.
    const int headingWidth = QFontMetrics(big).horizontalAdvance(StaticText3->text()) + scale(4);
    if (headingWidth > StaticText3->width()) {
        // For example, a place 186 wide at x 56 has its centre at 148; a heading 200 wide then
        // starts at 48.
        const int centre = StaticText3->geometry().center().x();
        StaticText3->setGeometry(centre - headingWidth / 2, StaticText3->y(), headingWidth,
                                 StaticText3->height());
    }
    StaticText1 = centredText(
        this, "StaticText1",
        "You're trying to upload UFIF 2.0 version program! This is an older format and it may "
        "not work on some VIR3 firmwares. Do you want to convert this program to UFIF 2.1 - "
        "compatible format?",
        scale(QRect(16, 48, 281, 57)));
    StaticText2 = centredText(
        this, "StaticText2",
        "If you using VIR3 MOD and want to convert this program select correct firmware and "
        "press \"Yes\" button. Press \"No\" if you still using ZUV2 MOD, or simply want to "
        "upload program \"as is\" without converting.",
        scale(QRect(16, 136, 281, 57)));

    OKBtn = button(this, "OKBtn", "Yes", scale(QRect(47, 212, 75, 25)));
    Button1 = button(this, "Button1", "No", scale(QRect(127, 212, 75, 25)));
    CancelBtn = button(this, "CancelBtn", "Cancel", scale(QRect(207, 212, 75, 25)));
    // Enter answers Yes whatever has the focus but another button, also after
    // a firmware was picked in the list.
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(kYes); });
    connect(Button1, &QPushButton::clicked, this, [this] { done(kNo); });
    // Rejected falls to the default branch of ask(), which is Cancel.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(OKBtn, Button1);
    setTabOrder(Button1, CancelBtn);
}

// A dialog destroyed while it holds the list must not take the list with it.
TOKBottomDlg::~TOKBottomDlg() {
    // Also returns the list when the dialog is destroyed while it is shown.
    giveListBack();
}

ConversionAnswer TOKBottomDlg::ask() {
    switch (exec()) {
    case kYes:
        return ConversionAnswer::Yes;
    case kNo:
        return ConversionAnswer::No;
    default:
        return ConversionAnswer::Cancel;
    }
}

void TOKBottomDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the dialog's own show lends the list; a spontaneous show comes from the window system,
    // as when the window is restored, and changes nothing.
    if (!event->spontaneous())
        FormShow();
}

void TOKBottomDlg::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        FormHide();
}

void TOKBottomDlg::FormShow() {
    OKBtn->setFocus();
    // With no list, or with the list already lent, nothing is saved again, so the first saved
    // parent and position are kept.
    if (!firmwareList_ || listLent_)
        return;
    listParent_ = firmwareList_->parentWidget();
    listPos_ = firmwareList_->pos();
    listWasHidden_ = firmwareList_->isHidden();
    listLent_ = true;
    // Reparenting hides the widget, hence the show() after the move.
    firmwareList_->setParent(this);
    // At 96 dpi the list lands 2 pixels under StaticText1, at y 107.
    firmwareList_->move(StaticText1->x(),
                        StaticText1->y() + StaticText1->height() + FormScale(this)(2));
    firmwareList_->show();
    // Tab order becomes Yes, the list, No, Cancel.
    setTabOrder(OKBtn, firmwareList_);
    setTabOrder(firmwareList_, Button1);
}

void TOKBottomDlg::FormHide() {
    // The list goes back first, so onHidden sees it in its old place.
    giveListBack();
    if (onHidden_)
        onHidden_();
}

void TOKBottomDlg::giveListBack() {
    if (!listLent_)
        return;
    // Cleared before anything else, so a second call returns at once.
    listLent_ = false;
    // A list destroyed while lent leaves nothing to restore.
    if (!firmwareList_)
        return;
    firmwareList_->setParent(listParent_);
    firmwareList_->move(listPos_);
    // Restores the visibility the list had before it was lent.
    firmwareList_->setVisible(!listWasHidden_);
}
