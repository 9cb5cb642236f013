/*
 * Reads a test sandbox's folders into a SandboxState snapshot and copies one sandbox's folders
 * into another. ReadSandboxState walks the NVM, recovery and work folders and sorts entries by
 * name patterns into slots, phone temps, recovery records and local temps. Each walk uses an
 * error_code, so a missing folder only leaves its part of the snapshot empty.
 */
#include "SandboxState.h"

#include <regex>

namespace fs = std::filesystem;

namespace {

// Allows two numbers of one to three digits with no leading zero: "18-9" and "0-0" match, while
// "018-9" and "1000-1" do not.
bool IsSlotName(const std::string& name) {
    static const std::regex slot("(0|[1-9][0-9]{0,2})-(0|[1-9][0-9]{0,2})");
    return std::regex_match(name, slot);
}

// The destination is removed first so no stale file survives. A missing source still leaves an
// empty folder at the destination.
void ReplaceFolder(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    if (fs::exists(from))
        fs::copy(from, to, fs::copy_options::recursive);
    else
        fs::create_directories(to);
}

} // namespace

// Tells an absent slot (nullopt) apart from one holding zero bytes.
std::optional<Bytes> SandboxState::slot(const std::string& name) const {
    const auto it = slots.find(name);
    return it == slots.end() ? std::nullopt : std::optional<Bytes>(it->second);
}

fs::path RecoveryFolderOf(const CliSandbox& box) {
    return box.root() / "data" / "adeduze" / "recovery";
}

// A dot-name is counted as a phone temp before the regular-file test, so hidden entries of any
// type count. A file that cannot be read is stored as empty bytes.
SandboxState ReadSandboxState(const CliSandbox& box) {
    SandboxState state;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(box.nvm(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with('.'))
            state.phoneTemps.insert(name);
        else if (entry.is_regular_file() && IsSlotName(name))
            state.slots[name] = ReadBytes(entry.path()).value_or(Bytes{});
    }
    for (const auto& entry : fs::directory_iterator(RecoveryFolderOf(box), ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.ends_with(".bin"))
            state.records[name] = ReadBytes(entry.path()).value_or(Bytes{});
    }
    static const std::regex temp(".*\\.tmp-[0-9]+-[0-9]+");
    for (const auto& entry : fs::directory_iterator(box.work(), ec)) {
        const std::string name = entry.path().filename().string();
        if (std::regex_match(name, temp))
            state.localTemps.insert(name);
    }
    return state;
}

// Accepts an optional COMn- prefix and an optional suffix of eight digits, T, six digits and Z;
// anything else gives "".
std::string RecordSlot(const std::string& recordName) {
    static const std::regex named("(?:COM[0-9]+-)?([0-9]+-[0-9]+)(?:-[0-9]{8}T[0-9]{6}Z)?\\.bin");
    std::smatch match;
    return std::regex_match(recordName, match, named) ? match[1].str() : std::string();
}

// The data folder contains the recovery folder, so copying it carries over the recovery records.
void CopySandbox(const CliSandbox& from, const CliSandbox& to) {
    ReplaceFolder(from.nvm(), to.nvm());
    ReplaceFolder(from.work(), to.work());
    ReplaceFolder(from.root() / "data", to.root() / "data");
}

// Built once on first use: 18-0..18-31, then 2-0..2-31, then 17-19, which makes 65 names.
const std::vector<std::string>& BackupSlotSet() {
    static const std::vector<std::string> slots = [] {
        std::vector<std::string> all;
        for (const int section : {18, 2})
            for (int file = 0; file < 32; ++file)
                all.push_back(std::to_string(section) + "-" + std::to_string(file));
        all.push_back("17-19");
        return all;
    }();
    return slots;
}
