#pragma once

#include "SandboxState.h"
#include "SoakStep.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// A check the step failed: its name (stable, for the list of checks that
// wait for a mend) and what was seen.
struct Finding {
    std::string check;
    std::string text;
};

// Everything a step's checks look at.
struct StepOutcome {
    const Step& step;
    const CliRun& run;
    bool stopped = false;       // ended by the step's kill or signal
    bool sessionOpened = false; // the trace shows a session that opened
    const SandboxState& before;
    const SandboxState& after;
    const CliRun* reference = nullptr;            // the fault-free run of a write
    const SandboxState* referenceAfter = nullptr; // the phone after it
    std::optional<Bytes> fileBefore;              // the work file the step names, before
    std::map<std::string, Bytes> folderBefore;    // the backup folder the step names, before
    bool folderExisted = false;
};

std::vector<Finding> CheckStep(const StepOutcome& outcome, const CliSandbox& box);

// Every regular file under a folder (names relative to it) with its bytes.
std::map<std::string, Bytes> FolderFiles(const std::filesystem::path& folder);
