/*
 * Checks the library chooser form. Two radio buttons choose between the built-in library and a DLL
 * path, and the path edit is enabled only for the DLL choice. chosenDll() gives the trimmed path,
 * or an empty string for the built-in library. The probe button passes that value to the given
 * callback and shows what it returns. An empty starting path selects the built-in library, while a
 * non-empty one selects the DLL choice with the path filled in.
 */
#include "forms/PhoneLinkForm.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// EXPECT rather than ASSERT: a missing control is reported by name and null comes back to the
// caller.
template <typename T> T* Control(QWidget& form, const char* name) {
    auto* control = form.findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
}

TEST(PhoneLinkFormTest, ChoosesTheBuiltInLibraryOrAWindowsDllAndProbesTheOneChosen) {
    std::vector<std::string> probed;
    // The callback records each argument, so the order of probes can be checked.
    TPhoneLinkForm form("", [&probed](const std::string& dll) {
        probed.push_back(dll);
        return "report for '" + dll + "'";
    });
    EXPECT_EQ(form.windowTitle(), "Phone link library");
    auto* builtIn = Control<QRadioButton>(form, "BuiltInButton");
    auto* windows = Control<QRadioButton>(form, "WindowsButton");
    auto* path = Control<QLineEdit>(form, "PathEdit");
    auto* report = Control<QPlainTextEdit>(form, "ProbeReport");
    EXPECT_TRUE(builtIn->isChecked());
    EXPECT_FALSE(path->isEnabled());
    EXPECT_EQ(Control<QPushButton>(form, "BrowseButton")->text(), "Browse...");
    EXPECT_EQ(form.chosenDll(), "");

    // With the built-in library chosen, the probe receives an empty string.
    Control<QPushButton>(form, "ProbeButton")->click();
    EXPECT_EQ(report->toPlainText(), "report for ''");

    windows->setChecked(true);
    EXPECT_TRUE(path->isEnabled());
    // Spaces around the path are dropped by chosenDll().
    path->setText("  /home/ann/gbp.dll ");
    EXPECT_EQ(form.chosenDll(), "/home/ann/gbp.dll");
    Control<QPushButton>(form, "ProbeButton")->click();
    EXPECT_EQ(probed, (std::vector<std::string>{"", "/home/ann/gbp.dll"}));
    EXPECT_EQ(report->toPlainText(), "report for '/home/ann/gbp.dll'");

    // Back to the built-in library: the path is kept but not chosen.
    builtIn->setChecked(true);
    EXPECT_EQ(form.chosenDll(), "");
}

TEST(PhoneLinkFormTest, AWindowsDllNeedsAPathBeforeOK) {
    TPhoneLinkForm form("/opt/gbp.dll", [](const std::string&) { return std::string(); });
    EXPECT_TRUE(Control<QRadioButton>(form, "WindowsButton")->isChecked());
    EXPECT_EQ(Control<QLineEdit>(form, "PathEdit")->text(), "/opt/gbp.dll");
    QPushButton* ok = nullptr;
    // OK is found by its caption, with or without a mnemonic ampersand.
    for (auto* button : form.findChildren<QPushButton*>())
        if (button->text() == "OK" || button->text() == "&OK")
            ok = button;
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isEnabled());
    Control<QLineEdit>(form, "PathEdit")->clear();
    // With the DLL chosen and no path, OK is disabled; choosing the built-in library enables it
    // again.
    EXPECT_FALSE(ok->isEnabled());
    Control<QRadioButton>(form, "BuiltInButton")->setChecked(true);
    EXPECT_TRUE(ok->isEnabled());
}

} // namespace
