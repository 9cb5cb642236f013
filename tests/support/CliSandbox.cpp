/*
 * Runs adeduze-cli inside a sandbox folder tree. The constructor makes the NVM and work folders
 * and a settings file. The slot helpers read and write files in the NVM folder named after the
 * slot. run builds argv and the environment, then hands off to RunProgram.
 */
#include "tests/support/CliSandbox.h"

#include <cstdlib>
#include <stdexcept>

namespace fs = std::filesystem;

fs::path CliProgram() {
    return fs::path(ADEDUZE_BIN_DIR) / "adeduze-cli";
}

CliSandbox::CliSandbox() {
    fs::create_directories(nvm());
    fs::create_directories(work());
    WriteText(settings(), "[Manager]\nCOM-Port=0\n");
}

void CliSandbox::makeDemoPhone() const {
    const std::string command = (CliProgram().parent_path() / "adeduze-demo-phone").string() +
                                " --force " + phoneRoot().string() + " >/dev/null";
    // A nonzero exit throws; the tool's output is discarded.
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("adeduze-demo-phone failed");
}

void CliSandbox::setSlot(const std::string& slot, const Bytes& bytes) const {
    WriteBytes(nvm() / slot, bytes);
}

std::optional<Bytes> CliSandbox::slot(const std::string& slot) const {
    return ReadBytes(nvm() / slot);
}

void CliSandbox::setPhoneIni(const std::string& text) const {
    WriteText(phone() / "phone.ini", text);
}

CliRun CliSandbox::run(const std::vector<std::string>& args, const CliRunOptions& options) const {
    // The program's own options; program and withSettings become argv below.
    ProgramOptions run = static_cast<const ProgramOptions&>(options);
    run.argv = {options.program.string()};
    if (options.withSettings) {
        run.argv.push_back("-s");
        run.argv.push_back(settings().string());
    }
    run.argv.insert(run.argv.end(), args.begin(), args.end());
    // try_emplace keeps any value the caller already put in options.env, so a test can point
    // GBP_PHONE_DIR or XDG_DATA_HOME elsewhere.
    run.env.try_emplace("GBP_PHONE_DIR", phoneRoot().string());
    run.env.try_emplace("XDG_DATA_HOME", (root_ / "data").string());
    run.workDir = work();
    run.outputDir = root_;
    return RunProgram(run);
}

// Environment that puts the tracing folder on the library path, names the libgbp.so beside the CLI
// and sets the trace file.
std::map<std::string, std::string> TracingLink(const fs::path& trace) {
    return {{"LD_LIBRARY_PATH", ADEDUZE_TRACING_DIR},
            {"GBP_TRACE_REAL", (CliProgram().parent_path() / "libgbp.so").string()},
            {"GBP_TRACE_FILE", trace.string()}};
}
