#pragma once

#include "tests/support/CliSandbox.h"

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

// What a sandbox holds, read straight from its folders: the phone's NVM
// files are the truth the soak judges every command by.
struct SandboxState {
    std::map<std::string, Bytes> slots;   // "18-9" -> the bytes of nvm/18-9
    std::set<std::string> phoneTemps;     // hidden files in nvm/: writes not finished
    std::map<std::string, Bytes> records; // recovery folder: NAME.bin -> its bytes
    std::set<std::string> localTemps;     // NAME.tmp-PID-N files in the work folder

    std::optional<Bytes> slot(const std::string& name) const;
};

SandboxState ReadSandboxState(const CliSandbox& box);

// The recovery folder of a sandbox's runs.
std::filesystem::path RecoveryFolderOf(const CliSandbox& box);

// The slot a recovery record keeps ("18-9" from "18-9.bin" or from
// "COM1-18-9-20261213T101500Z.bin"), or "" when the name shows none.
std::string RecordSlot(const std::string& recordName);

// Makes `to` hold the phone, the work folder and the recovery folder of
// `from`, so that a run in `to` starts where a run in `from` would.
void CopySandbox(const CliSandbox& from, const CliSandbox& to);

// The slots a backup keeps: files 0..31 of sections 18 and 2, and 17-19.
const std::vector<std::string>& BackupSlotSet();
