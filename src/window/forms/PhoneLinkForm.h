#pragma once

#include <QDialog>

#include <functional>
#include <string>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// "Phone link library": the built-in library or a Windows gbp.dll through
// Wine (its path, typed or chosen with "Browse..."), and "Probe", which shows
// the probe report of the library chosen in the dialog below it.
class TPhoneLinkForm : public QDialog {
    Q_OBJECT
  public:
    // `probe` gives the report for a library (empty: the built-in one).
    TPhoneLinkForm(const std::string& windowsDll,
                   std::function<std::string(const std::string&)> probe, QWidget* parent = nullptr);

    // The library chosen: empty for the built-in one.
    std::string chosenDll() const;

  private:
    void updateEnabled();
    void browse();
    void runProbe();

    std::function<std::string(const std::string&)> probe_;
    QRadioButton* builtIn_ = nullptr;
    QRadioButton* windows_ = nullptr;
    QLineEdit* path_ = nullptr;
    QPushButton* browse_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPlainTextEdit* report_ = nullptr;
};
