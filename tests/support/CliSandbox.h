#pragma once

#include "tests/support/ProgramRun.h"
#include "tests/support/TestFiles.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Runs of the built adeduze-cli as its own process against the built
// libgbp.so and a virtual phone folder: <root>/phone/COM1/nvm/<section>-<file>,
// raw bytes.

using CliRun = ProgramRun;

// The built adeduze-cli; libgbp.so lies beside it.
std::filesystem::path CliProgram();

// What a run is given besides its arguments (argv, workDir and outputDir are
// the sandbox's).
struct CliRunOptions : ProgramOptions {
    std::filesystem::path program = CliProgram(); // the adeduze-cli that runs
    bool withSettings = true;                     // false: no "-s <settings>"
};

// A folder with a phone, a working directory and a settings file, removed
// afterwards.
class CliSandbox {
  public:
    CliSandbox();
    CliSandbox(const CliSandbox&) = delete;
    CliSandbox& operator=(const CliSandbox&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path phoneRoot() const { return root_ / "phone"; }
    std::filesystem::path phone() const { return phoneRoot() / "COM1"; }
    std::filesystem::path nvm() const { return phone() / "nvm"; }
    // The current directory of the runs (temp.gif, temp.prg, 514lg4.lib).
    std::filesystem::path work() const { return root_ / "work"; }
    // A settings file every run reads through -s unless told otherwise.
    std::filesystem::path settings() const { return root_ / "adeduze.INI"; }

    // Fills the phone with the demo phone's slots (adeduze-demo-phone --force).
    void makeDemoPhone() const;
    void setSlot(const std::string& slot, const Bytes& bytes) const; // slot as "18-9"
    std::optional<Bytes> slot(const std::string& slot) const;
    void setPhoneIni(const std::string& text) const;

    // adeduze-cli -s <settings> ARGS in work(), GBP_PHONE_DIR = phoneRoot(),
    // XDG_DATA_HOME (the recovery copies) below root().
    CliRun run(const std::vector<std::string>& args, const CliRunOptions& options = {}) const;

  private:
    ScratchFolder folder_{"adeduze-cli"};
    const std::filesystem::path& root_ = folder_.path();
};

// The variables that put the tracing phone link library in front of
// libgbp.so: it logs each call to `trace`, one line a call (see
// TracingPhoneLink.cpp for the variables that stop a run at a call).
std::map<std::string, std::string> TracingLink(const std::filesystem::path& trace);
