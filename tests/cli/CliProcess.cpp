/*
 * Sets up a scratch folder laid out as a phone folder, a work folder and a settings file, then
 * runs the built adeduze-cli against it. The constructor creates the nvm and work folders and
 * writes the default settings before any run. setSlot and slot read and write the raw file for one
 * section-file pair. run puts together the arguments, environment and folders and hands them to
 * RunProgram.
 */
#include "CliProcess.h"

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

void CliSandbox::setSlot(int section, int file, const Bytes& bytes) const {
    // Section 18, file 9 lands in nvm()/"18-9", the name the phone folder uses for that slot.
    WriteBytes(nvm() / (std::to_string(section) + "-" + std::to_string(file)), bytes);
}

std::optional<Bytes> CliSandbox::slot(int section, int file) const {
    return ReadBytes(nvm() / (std::to_string(section) + "-" + std::to_string(file)));
}

void CliSandbox::setPhoneIni(const std::string& text) const {
    WriteText(phoneRoot() / "COM1" / "phone.ini", text);
}

CliResult CliSandbox::run(const std::vector<std::string>& args,
                          const std::map<std::string, std::string>& env,
                          const std::optional<fs::path>& program, bool withSettings) const {
    ProgramOptions run;
    run.argv = {program.value_or(CliProgram()).string()};
    if (withSettings) {
        // The -s pair goes right after the program and before the caller's arguments, so the
        // command in args still follows the global options.
        run.argv.push_back("-s");
        run.argv.push_back(settings().string());
    }
    run.argv.insert(run.argv.end(), args.begin(), args.end());
    run.env = env;
    // try_emplace adds a variable only when the caller has not set it, so a value passed in env
    // always wins over these defaults.
    run.env.try_emplace("GBP_PHONE_DIR", phoneRoot().string());
    run.env.try_emplace("XDG_DATA_HOME", (root_ / "data").string()); // recovery copies
    run.workDir = work();
    run.outputDir = root_;
    return RunProgram(run);
}
