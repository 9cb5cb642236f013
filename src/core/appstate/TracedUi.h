#pragma once

#include "common/Ui.h"

class PhoneTrace;

// The person as a traced run sees them: everything goes on to `inner`
// unchanged, and each message box shown is noted in the trace, whose command
// line ends with the last one. Both must outlive it.
class TracedUi : public Ui {
  public:
    TracedUi(Ui& inner, PhoneTrace& trace) : inner_(inner), trace_(trace) {}

    void setStatus(const std::string& text) override { inner_.setStatus(text); }
    void showMessage(const std::string& text, MessageKind kind) override;
    void showError(const std::string& text) override;
    bool confirm(const std::string& text) override { return inner_.confirm(text); }
    std::optional<std::string> chooseFile(FileDialog dialog) override {
        return inner_.chooseFile(dialog);
    }
    std::optional<std::string> chooseFolder(FolderDialog dialog) override {
        return inner_.chooseFolder(dialog);
    }
    ConversionAnswer askConversion() override { return inner_.askConversion(); }
    void showReport(const std::vector<std::string>& lines) override { inner_.showReport(lines); }
    void openWithViewer(const std::string& path) override { inner_.openWithViewer(path); }
    void repaintGrid() override { inner_.repaintGrid(); }
    void showProgress(int done, int total) override { inner_.showProgress(done, total); }
    void showWaiting(int seconds) override { inner_.showWaiting(seconds); }
    void endProgress() override { inner_.endProgress(); }

  private:
    Ui& inner_;
    PhoneTrace& trace_;
};
