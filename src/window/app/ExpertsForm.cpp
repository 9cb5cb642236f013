#include "app/ExpertsForm.h"

#include "appstate/AppState.h"
#include "common/Ui.h"
#include "forms/FormFont.h"
#include "forms/FormPlacement.h"
#include "settings/OptionsRanges.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <algorithm>

#include <variant>

namespace {

QLabel* staticText(QWidget* parent, const char* name, const QString& text, const QRect& place) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    return label;
}

// Up to two decimal digits. No input mask: a mask shows its blank characters
// after a one-digit number and draws the cursor as a block.
QLineEdit* slotEdit(QWidget* parent, const char* name, const QRect& place) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,2}"), edit));
    edit->setMaxLength(2);
    edit->setGeometry(place);
    return edit;
}

// Widens the blanks of a range line until the first edit fits its gap, then
// places the first edit in the gap and the second after the line's last
// character, so the line reads as a range with nothing hidden.
void PlaceRangeEdits(QLabel* line, QLineEdit* first, QLineEdit* last, const FormScale& scale) {
    const QString text = line->text();
    const QRegularExpressionMatch gap = QRegularExpression(" {2,}").match(text);
    const QString shown = text.trimmed();
    QFont font = line->font();
    for (int extra = 0; extra < scale(8); ++extra) {
        font.setWordSpacing(extra);
        if (QFontMetrics(font).horizontalAdvance(gap.captured()) >= first->width() + scale(4))
            break;
    }
    line->setFont(font);
    const QFontMetrics metrics(font);
    const int gapStart = line->x() + metrics.horizontalAdvance(text.left(gap.capturedStart()));
    const int gapWidth = metrics.horizontalAdvance(gap.captured());
    first->move(gapStart + (gapWidth - first->width()) / 2, first->y());
    last->move(line->x() + metrics.horizontalAdvance(shown) + scale(2), last->y());
    line->resize(std::max(line->width(), metrics.horizontalAdvance(shown) + 1), line->height());
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QRect& place) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(place);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TExpertsForm::TExpertsForm(AppState& state, Ui& ui, QWidget* parent)
    : QDialog(parent), state_(state), ui_(ui), accepted_(state.ranges) {
    setObjectName("ExpertsForm");
    setWindowTitle("Manager options");
    setFont(FormFont());
    const FormScale scale(this);
    setFixedSize(scale(ClientSizeForOuter(257, 220)));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    new CentreOnShow(this, parent);

    Label1 = new QLabel("Address and FW version for UFIF2.1 conversion:", this);
    Label1->setObjectName("Label1");
    Label1->move(scale(QPoint(8, 11)));
    Label1->adjustSize();

    FWComboBox = new QComboBox(this);
    FWComboBox->setObjectName("FWComboBox");
    FWComboBox->setEditable(true);
    FWComboBox->setInsertPolicy(QComboBox::NoInsert);
    FWComboBox->setGeometry(scale(QRect(8, 24, 233, 21)));
    for (const auto& entry : state_.firmware.entries)
        FWComboBox->addItem(QString::fromStdString(entry));

    StaticText1 = staticText(this, "StaticText1", "Big slots from 18-:        to: 18- ",
                             scale(QRect(15, 59, 144, 17)));
    StaticText2 = staticText(this, "StaticText2", "Small slots from 02-         to: 02- ",
                             scale(QRect(15, 83, 154, 17)));
    // The edits must fall into the blanks of these two lines. The fallback
    // faces are wider than "MS Sans Serif" at 8 pt; at 10 pixels they match
    // its widths, so the lines keep their gaps where the edits are.
    QFont rangeFont = font();
    rangeFont.setPixelSize(scale(10));
    StaticText1->setFont(rangeFont);
    StaticText2->setFont(rangeFont);
    // The edits lie over the gaps of the two texts, so they are created after them.
    BSME1 = slotEdit(this, "BSME1", scale(QRect(96, 56, 22, 21)));
    BSME2 = slotEdit(this, "BSME2", scale(QRect(153, 56, 24, 21)));
    SSME1 = slotEdit(this, "SSME1", scale(QRect(106, 80, 24, 21)));
    SSME2 = slotEdit(this, "SSME2", scale(QRect(163, 80, 23, 21)));
    PlaceRangeEdits(StaticText1, BSME1, BSME2, scale);
    PlaceRangeEdits(StaticText2, SSME1, SSME2, scale);
    StaticText3 = staticText(this, "StaticText3",
                             "Be careful changing this values! VIR3 mod uses only 18-09...18-29 "
                             "and 02-10...02-14 slots for programs!",
                             scale(QRect(16, 104, 209, 41)));
    StaticText3->setWordWrap(true);
    StaticText3->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Button3 = button(this, "Button3", "Default", scale(QRect(8, 160, 75, 25)));
    Button1 = button(this, "Button1", "OK", scale(QRect(88, 160, 75, 25)));
    Button2 = button(this, "Button2", "Cancel", scale(QRect(168, 160, 75, 25)));
    Button1->setDefault(true);
    connect(Button3, &QPushButton::clicked, this, &TExpertsForm::Button3Click);
    connect(Button1, &QPushButton::clicked, this, &TExpertsForm::accept);
    connect(Button2, &QPushButton::clicked, this, &TExpertsForm::reject);

    connect(FWComboBox, &QComboBox::editTextChanged, this, &TExpertsForm::firmwareTextChanged);
    showSettings();
}

void TExpertsForm::firmwareTextChanged(const QString& text) {
    state_.firmware.text = text.toStdString();
    state_.firmware.index = FWComboBox->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

void TExpertsForm::showSettings() {
    // Selecting an item rewrites the state's text through the list's signals;
    // the text is set afterwards, as an unchanged index would leave a typed text.
    const FirmwareChoice choice = state_.firmware;
    FWComboBox->setCurrentIndex(choice.index);
    FWComboBox->setEditText(QString::fromStdString(choice.text));

    const RangeEdits edits = EditsForRanges(state_.ranges);
    BSME1->setText(QString::fromStdString(edits.BSME1));
    BSME2->setText(QString::fromStdString(edits.BSME2));
    SSME1->setText(QString::fromStdString(edits.SSME1));
    SSME2->setText(QString::fromStdString(edits.SSME2));
}

void TExpertsForm::Button3Click() {
    const RangeEdits edits = DefaultRangeEdits();
    BSME1->setText(QString::fromStdString(edits.BSME1));
    BSME2->setText(QString::fromStdString(edits.BSME2));
    SSME1->setText(QString::fromStdString(edits.SSME1));
    SSME2->setText(QString::fromStdString(edits.SSME2));
}

void TExpertsForm::accept() {
    const auto result = RangesFromEdits({BSME1->text().toStdString(), BSME2->text().toStdString(),
                                         SSME1->text().toStdString(), SSME2->text().toStdString()});
    if (const auto* problem = std::get_if<std::string>(&result)) {
        ui_.showMessage(*problem, MessageKind::Error);
        return;
    }
    accepted_ = std::get<RangeSettings>(result);
    QDialog::accept();
}
