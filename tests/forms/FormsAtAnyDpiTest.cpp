// The forms at the logical dpi the test runs at: 96 in the usual run, 144 in
// the run with a larger font (QT_FONT_DPI=144, the toolkit's own scaling off).
// Every place of the 96 dpi layout grows by the dpi ratio and no caption is cut.

#include "app/AboutBox.h"
#include "app/ExpertsForm.h"
#include "app/MainWindow.h"
#include "appstate/AppState.h"
#include "appstate/Command.h"
#include "forms/BadAddrForm.h"
#include "forms/OKBottomDlg.h"
#include "forms/PrefForm.h"
#include "grid/IconForm.h"
#include "settings/SettingsStore.h"
#include "tests/support/FakePhone.h"
#include "tests/support/ScriptedUi.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Where the text of a control is cut: its name, else empty.
std::string CutCaption(const QWidget& control) {
    // Compares the width the text needs in the control's font with the control's width. Check
    // boxes and radio buttons lose the width of their indicator and its spacing. Wrapped labels
    // are checked by height instead.
    const QFontMetrics metrics(control.font());
    int needed = 0;
    int room = control.width();
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        // An empty label is never cut; a wrapped one is cut when the height it needs at its width
        // exceeds its height.
        if (label->text().isEmpty() || label->wordWrap())
            return label->wordWrap() && label->heightForWidth(label->width()) > label->height()
                       ? label->objectName().toStdString()
                       : "";
        // Blanks at the end are not seen.
        needed = metrics.horizontalAdvance(label->text().trimmed());
    } else if (const auto* box = qobject_cast<const QGroupBox*>(&control)) {
        needed = metrics.horizontalAdvance(box->title());
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) {
        needed = metrics.horizontalAdvance(button->text());
        if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button)) {
            const bool check = qobject_cast<const QCheckBox*>(button) != nullptr;
            QStyleOptionButton option;
            option.initFrom(button);
            room -= control.style()->pixelMetric(check ? QStyle::PM_IndicatorWidth
                                                       : QStyle::PM_ExclusiveIndicatorWidth,
                                                 &option, &control) +
                    control.style()->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing
                                                       : QStyle::PM_RadioButtonLabelSpacing,
                                                 &option, &control);
        }
    } else {
        // Controls with no caption of these kinds are not checked.
        return "";
    }
    return needed > room ? control.objectName().toStdString() : "";
}

// Builds every form as the application wires them; ctx refers to state, link and ui, so these must
// be declared before it. The settings file lives in a temporary directory.
struct Forms {
    QTemporaryDir dir;
    AppState state;
    FakePhone phone;
    ScriptedUi ui;
    PhoneLink link = phone.link();
    CommandContext ctx{state, link, ui};
    SettingsStore settings{dir.filePath("adeduze.INI").toStdString()};
    TForm1 form1{ctx, settings};
    TIconForm icons;
    TAboutBox about{&form1};
    TExpertsForm options{state, ui, &form1};
    TPrefForm prefs{ctx, &form1};
    TOKBottomDlg question{nullptr, [] {}};
    TBadAddrForm report;

    Forms() {
        form1.attachWindows({&about, &prefs, &options, &icons});
        // Shows the autorun edits so their captions are checked too.
        state.prefs.autorunEditsVisible = true;
    }
    std::vector<QWidget*> all() { return {&form1, &about, &options, &prefs, &question, &report}; }
};

TEST(FormsAtAnyDpi, TheLayoutGrowsWithTheDpiAndNoCaptionIsCut) {
    Forms forms;
    const int dpi = forms.form1.logicalDpiY();
    if (qEnvironmentVariableIsSet("QT_FONT_DPI")) {
        ASSERT_EQ(dpi, qEnvironmentVariableIntValue("QT_FONT_DPI"));
    }
    // At 144 dpi the ratio is 1.5: Button3 at {91, 32, 105, 25} must be at {137, 48, 158, 38}, as
    // qRound rounds halves up.
    const double ratio = dpi / 96.0;
    const auto scaled = [ratio](const QRect& r) {
        return QRect(qRound(r.x() * ratio), qRound(r.y() * ratio), qRound(r.width() * ratio),
                     qRound(r.height() * ratio));
    };
    const struct {
        QWidget* form;
        const char* control;
        QRect designed;
    } places[] = {
        {&forms.form1, "Button3", {91, 32, 105, 25}},
        {&forms.form1, "CheckBox1", {8, 59, 153, 17}},
        {&forms.about, "OKButton", {111, 180, 75, 25}},
        {&forms.options, "Button2", {168, 160, 75, 25}},
        {&forms.prefs, "RG1", {8, 8, 113, 81}},
        {&forms.question, "CancelBtn", {207, 212, 75, 25}},
        {&forms.report, "Memo1", {8, 8, 337, 273}},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.control);
        const auto* control = place.form->findChild<QWidget*>(place.control);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->geometry(), scaled(place.designed));
    }
    // At 1.5, the about box is 447 by 320.
    EXPECT_EQ(forms.about.size(), QSize(qRound(298 * ratio), qRound(213 * ratio)));

    for (QWidget* form : forms.all()) {
        SCOPED_TRACE(form->objectName().toStdString());
        for (const QWidget* control : form->findChildren<QWidget*>()) {
            // Hidden controls are skipped. So are controls in another window, which are checked
            // under their own form.
            if (control->isHidden() || control->window() != form)
                continue;
            EXPECT_EQ(CutCaption(*control), "");
        }
    }
}

} // namespace
