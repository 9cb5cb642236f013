/*
 * Builds the fixed-size "RUZ Mod Parameters" dialog from absolute, scaled geometry and ties its
 * controls to ctx.state.prefs. User changes go straight into prefs: the radio group writes RG1,
 * the check box writes ACheckBox and the edits' visibility, and each edit writes its own string
 * field through a pointer-to-member binding. Each showing the program asks for first runs
 * GetPrefActionExecute under RunCommand, then refreshFromState copies prefs back into every
 * control. The refreshing_ flag keeps those programmatic setText calls from being written back
 * through the edits' textChanged handlers.
 */
#include "forms/PrefForm.h"

#include "appstate/Command.h"
#include "forms/FormFont.h"
#include "forms/FormPlacement.h"
#include "modext/PrefActions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <algorithm>
#include <array>

namespace {

// Index i of this array is both the radio button's id in rg1Items_ and the value stored in
// prefs.RG1 when that button is clicked.
constexpr std::array<const char*, 3> kMenuModes{"Only programs", "Progs and data", "Show all"};

// Places a label at its top-left point and sizes it to its text, so callers give only a position.
QLabel* label(QWidget* parent, const char* name, const QString& text, QPoint at) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->move(at);
    l->adjustSize();
    return l;
}

// Narrows a label's letter spacing until its text ends before `right`.
void FitBefore(QLabel* label, int right) {
    QFont font = label->font();
    const int room = right - label->x() - 1;
    const int width = QFontMetrics(font).horizontalAdvance(label->text());
    if (width <= room)
        return;
    // The negative spacing is spread over every character: with room 100, width 110 and 20
    // characters, each letter moves 0.5 px closer, 10 px in all.
    const qreal squeeze =
        static_cast<qreal>(room - width) / static_cast<qreal>(label->text().size());
    font.setLetterSpacing(QFont::AbsoluteSpacing, squeeze);
    label->setFont(font);
    label->adjustSize();
}

QLineEdit* edit(QWidget* parent, const char* name, QRect bounds) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setGeometry(bounds);
    return e;
}

// Only the default button answers Enter, wherever the focus is.
QPushButton* button(QWidget* parent, const char* name, const QString& text, QRect bounds) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(bounds);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TPrefForm::TPrefForm(CommandContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("PrefForm");
    setWindowTitle("RUZ Mod Parameters");
    setFont(FormFont());
    const FormScale scale(this);
    setFixedSize(scale(ClientSizeForOuter(253, 179)));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    new CentreOnShow(this, parent);

    RG1 = new QGroupBox("Menu show mode", this);
    RG1->setObjectName("RG1");
    RG1->setGeometry(scale(QRect(8, 8, 113, 81)));
    rg1Items_ = new QButtonGroup(this);
    // Before scaling, items stack 20 px apart (y 16, 36, 56), and each button's id equals its
    // index in kMenuModes.
    for (int i = 0; i < static_cast<int>(kMenuModes.size()); ++i) {
        auto* item = new QRadioButton(kMenuModes[static_cast<size_t>(i)], RG1);
        item->setObjectName(QString("RG1Item%1").arg(i));
        item->setGeometry(scale(QRect(8, 16 + 20 * i, 100, 20)));
        rg1Items_->addButton(item, i);
    }

    GroupBox1 = new QGroupBox("Autorun (VIR3b3)", this);
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setGeometry(scale(QRect(128, 8, 113, 81)));
    // The captions sit on the frame lines, the frame starting half a text
    // line down, as group boxes of this kind are drawn.
    const QString captionOnFrame =
        QString("QGroupBox { border: 1px solid palette(mid); margin-top: %1px; }"
                "QGroupBox::title { subcontrol-origin: margin; left: %2px; padding: 0 1px; }")
            .arg(scale(6))
            .arg(scale(7));
    // Both boxes share one sheet, so their frames and captions are drawn alike.
    for (QGroupBox* box : {RG1, GroupBox1})
        box->setStyleSheet(captionOnFrame);
    ACheckBox = new QCheckBox("Enabled", GroupBox1);
    ACheckBox->setObjectName("ACheckBox");
    ACheckBox->setGeometry(scale(QRect(8, 16, 65, 17)));
    Label3 = label(GroupBox1, "Label3", "Program section:", scale(QPoint(8, 36)));
    AsEdit = edit(GroupBox1, "AsEdit", scale(QRect(56, 52, 25, 21)));
    AssEdit = edit(GroupBox1, "AssEdit", scale(QRect(80, 52, 25, 21)));

    // A style sheet gives what lies inside it the application's font; the
    // boxes and their controls keep the form's.
    for (QGroupBox* box : {RG1, GroupBox1}) {
        box->setFont(font());
        for (QWidget* control : box->findChildren<QWidget*>())
            control->setFont(font());
    }
    // The width is at least the designed 65 px, and more when the check box's size hint asks for
    // it.
    ACheckBox->resize(std::max(scale(65), ACheckBox->sizeHint().width()),
                      scale(17)); // "Enabled" whole

    Label1 = label(this, "Label1", "UFIF2-Library section:", scale(QPoint(8, 100)));
    // The dialog's face is a little wider than the one the form was drawn
    // with: the caption keeps the face and closes up its letters just enough
    // to end before sEdit begins.
    FitBefore(Label1, scale(110));
    // sEdit begins at scaled x 110, the same point FitBefore used as Label1's right limit.
    sEdit = edit(this, "sEdit", scale(QRect(110, 96, 25, 21)));
    ssEdit = edit(this, "ssEdit", scale(QRect(134, 96, 25, 21)));
    Label2 = new QLabel("(ZUV2 2b9 or higher)", this);
    Label2->setObjectName("Label2");
    // The note beside the library edits uses a smaller 9 px face, scaled like the rest of the
    // geometry.
    QFont small = Label2->font();
    small.setPixelSize(scale(9));
    Label2->setFont(small);
    Label2->move(scale(QPoint(158, 102)));
    Label2->adjustSize();

    Button1 = button(this, "Button1", "Update", scale(QRect(72, 120, 75, 25)));
    Button2 = button(this, "Button2", "Cancel", scale(QRect(152, 120, 75, 25)));
    // Button1 is the only default button, so Enter accepts the dialog; button() turned
    // auto-default off on both.
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    PrefControls& prefs = ctx_.state.prefs;
    // Only clicks emit idClicked; the setChecked calls in refreshFromState do not, so prefs.RG1
    // changes only when the person picks a mode.
    connect(rg1Items_, &QButtonGroup::idClicked, this, [&prefs](int id) { prefs.RG1 = id; });
    connect(ACheckBox, &QCheckBox::clicked, this, [this] { ACheckBoxClick(); });
    // For bind(sEdit, &PrefControls::sEdit), typing "12" into sEdit sets prefs.sEdit to "12" at
    // once, unless refreshFromState is filling the edits.
    const auto bind = [this](QLineEdit* control, std::string PrefControls::*field) {
        connect(control, &QLineEdit::textChanged, this, [this, field](const QString& text) {
            if (!refreshing_)
                ctx_.state.prefs.*field = text.toStdString();
        });
    };
    bind(sEdit, &PrefControls::sEdit);
    bind(ssEdit, &PrefControls::ssEdit);
    bind(AsEdit, &PrefControls::AsEdit);
    bind(AssEdit, &PrefControls::AssEdit);

    // Fills the controls from prefs as they stand before any showing; FormShow refreshes them
    // again after reading.
    refreshFromState();
}

void TPrefForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimised window;
    // only a show the program asks for reads the record again.
    if (!event->spontaneous())
        FormShow();
}

void TPrefForm::FormShow() {
    // The refresh follows the command so the controls show whatever the command left in prefs.
    RunCommand(ctx_, [this] { GetPrefActionExecute(ctx_); });
    refreshFromState();
    // The keyboard starts at the mode shown (the first one when none is).
    QAbstractButton* mode = rg1Items_->checkedButton();
    (mode ? mode : rg1Items_->button(0))->setFocus();
}

void TPrefForm::ACheckBoxClick() {
    PrefControls& prefs = ctx_.state.prefs;
    prefs.ACheckBox = ACheckBox->isChecked();
    // The autorun edits are visible exactly when the box is checked; refreshFromState restores
    // both values from prefs.
    prefs.autorunEditsVisible = prefs.ACheckBox;
    AsEdit->setVisible(prefs.autorunEditsVisible);
    AssEdit->setVisible(prefs.autorunEditsVisible);
}

void TPrefForm::refreshFromState() {
    const PrefControls& prefs = ctx_.state.prefs;
    // The flag spans only the four setText calls; without it each call would write its text back
    // into the field it was just read from.
    refreshing_ = true;
    sEdit->setText(QString::fromStdString(prefs.sEdit));
    ssEdit->setText(QString::fromStdString(prefs.ssEdit));
    AsEdit->setText(QString::fromStdString(prefs.AsEdit));
    AssEdit->setText(QString::fromStdString(prefs.AssEdit));
    refreshing_ = false;

    // setChecked does not emit clicked, so ACheckBoxClick does not run here and the edits'
    // visibility is set directly below.
    ACheckBox->setChecked(prefs.ACheckBox);
    AsEdit->setVisible(prefs.autorunEditsVisible);
    AssEdit->setVisible(prefs.autorunEditsVisible);

    // An exclusive group cannot be emptied; unselect with exclusivity off.
    rg1Items_->setExclusive(false);
    // With RG1 at -1 or any value outside 0..2, no id matches and every item ends unchecked;
    // turning exclusivity back on does not check one.
    for (QAbstractButton* item : rg1Items_->buttons())
        item->setChecked(rg1Items_->id(item) == prefs.RG1);
    rg1Items_->setExclusive(true);
}
