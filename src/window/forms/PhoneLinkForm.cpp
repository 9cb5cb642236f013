/*
 * Lets the person choose between the built-in phone link library and a Windows library given by
 * its path, probe the choice, and read it back from chosenDll, where an empty string means
 * built-in. The radio buttons and the path field all lead to updateEnabled, which keeps the path,
 * Browse and OK in step with the choice. Probe calls the given function on the window's thread
 * with a wait cursor and shows its text.
 */
#include "forms/PhoneLinkForm.h"

#include "forms/FormFont.h"
#include "forms/FormPlacement.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// An empty windowsDll starts with the built-in library checked.
TPhoneLinkForm::TPhoneLinkForm(const std::string& windowsDll,
                               std::function<std::string(const std::string&)> probe,
                               QWidget* parent)
    : QDialog(parent), probe_(std::move(probe)) {
    setObjectName("PhoneLinkForm");
    setWindowTitle("Phone link library");
    setFont(FormFont());
    // Centred over the parent at each showing, or on the screen when there is none.
    new CentreOnShow(this, parent);

    builtIn_ = new QRadioButton("Built-in library", this);
    builtIn_->setObjectName("BuiltInButton");
    windows_ = new QRadioButton("Windows gbp.dll through Wine", this);
    windows_->setObjectName("WindowsButton");
    path_ = new QLineEdit(QString::fromStdString(windowsDll), this);
    path_->setObjectName("PathEdit");
    browse_ = new QPushButton("Browse...", this);
    browse_->setObjectName("BrowseButton");
    auto* probeButton = new QPushButton("Probe", this);
    probeButton->setObjectName("ProbeButton");
    report_ = new QPlainTextEdit(this);
    report_->setObjectName("ProbeReport");
    report_->setReadOnly(true);
    // Unscaled pixels; the layout sizes everything else.
    report_->setMinimumSize(420, 200);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName("Buttons");
    // Kept so that updateEnabled can grey OK while a Windows path is missing.
    ok_ = buttons->button(QDialogButtonBox::Ok);

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(path_, 1);
    pathRow->addWidget(browse_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(builtIn_);
    layout->addWidget(windows_);
    layout->addLayout(pathRow);
    layout->addWidget(probeButton, 0, Qt::AlignLeft);
    layout->addWidget(report_, 1);
    layout->addWidget(buttons);

    (windowsDll.empty() ? builtIn_ : windows_)->setChecked(true);
    // The two radio buttons share a parent and exclude each other, so the toggling of builtIn_
    // covers a change to either.
    connect(builtIn_, &QRadioButton::toggled, this, [this] { updateEnabled(); });
    connect(path_, &QLineEdit::textChanged, this, [this] { updateEnabled(); });
    connect(browse_, &QPushButton::clicked, this, [this] { browse(); });
    connect(probeButton, &QPushButton::clicked, this, [this] { runProbe(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The initial check is set before the connections exist, so the state is brought in line here.
    updateEnabled();
}

std::string TPhoneLinkForm::chosenDll() const {
    // Surrounding spaces are trimmed; the built-in choice yields an empty string.
    return windows_->isChecked() ? path_->text().trimmed().toStdString() : std::string();
}

// A Windows library needs a path before OK means anything.
void TPhoneLinkForm::updateEnabled() {
    const bool windows = windows_->isChecked();
    path_->setEnabled(windows);
    browse_->setEnabled(windows);
    // For example, Windows checked with only spaces typed: the trimmed text is empty and OK is
    // greyed.
    ok_->setEnabled(!windows || !path_->text().trimmed().isEmpty());
}

void TPhoneLinkForm::browse() {
    // Starts from the current path text.
    const QString chosen = QFileDialog::getOpenFileName(this, "Phone link library", path_->text(),
                                                        "Windows libraries (*.dll);;All files (*)");
    // A cancelled dialog returns an empty string and keeps the old path.
    if (!chosen.isEmpty())
        path_->setText(chosen);
}

// Starting Wine and asking four ports takes seconds: the cursor says so.
void TPhoneLinkForm::runProbe() {
    // The same rule as OK: no probe of a Windows library without a path.
    if (windows_->isChecked() && path_->text().trimmed().isEmpty())
        return;
    report_->setPlainText(windows_->isChecked() ? "Starting Wine..." : "");
    // The probe blocks the event loop, so the message is painted now or not at all.
    report_->repaint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Receives an empty string for the built-in library.
    const std::string text = probe_(chosenDll());
    QApplication::restoreOverrideCursor();
    report_->setPlainText(QString::fromStdString(text));
}
