#pragma once

#include "SandboxState.h"
#include "SoakRandom.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// One step of the soak: a command of the manager, the phone's settings and
// faults for it, and how the run is stopped, if it is.

enum class StepKind {
    Upload,
    Download,
    Clear,
    Convert,
    PrefsSet,
    Ufif2Lib,
    Prg3Lib,
    Backup,
    Restore,
    Diff
};

// How a run is ended before its time: by the tracing link raising a signal
// just before or after a chosen phone call, by SIGKILL after a delay, or by
// SIGKILL as soon as a temporary file or folder of a local save shows up in
// the work folder.
struct StepStop {
    enum class Kind { None, BeforeCall, AfterCall, AfterDelay, AtLocalSave };
    Kind kind = Kind::None;
    int call = 0;   // BeforeCall, AfterCall: counted from 1
    int signal = 0; // BeforeCall, AfterCall
    int delayMs = 0;
};

struct Step {
    StepKind kind = StepKind::Upload;
    std::vector<std::string> args;       // after "adeduze-cli -s SETTINGS"
    std::map<std::string, Bytes> inputs; // files the step puts into the work folder first
    std::string slot;                    // the slot the command names or writes, "" when none
    std::string file;                    // the work file it reads or writes, "" when none
    std::string dir;                     // backup, restore, diff: the backup folder
    bool lzo = false;
    bool convert = false; // upload --convert
    bool dryRun = false;
    // The bytes the slot must hold after a successful run, as the soak works
    // them out itself; nullopt where only a fault-free run of the same
    // command (the reference run) can say.
    std::optional<Bytes> intended;
    bool intendedAbsent = false; // clear: the slot must be absent

    uint64_t capacity = 0;
    uint32_t baud = 0;
    std::vector<std::string> faults; // lines of phone.ini's [faults]
    StepStop stop;

    bool writes() const;
    std::string phoneIni() const;
    std::string describe() const; // command, phone.ini and stop, for replaying a failure
};

// Which families of faults the steps may draw (see SoakStep.cpp).
struct FaultMix {
    // GetNVMFileSize answering a wrong size of 0 or more, ReadNVMFile a wrong count.
    bool sizeLies = false;
    // WriteNVMFile and ClearNVMFile answering a failure code.
    bool failedAnswers = false;
};

// What a step is drawn from besides chance: the phone as it is, the backups
// made so far and the demo phone's own images.
struct SoakWorld {
    const SandboxState* state = nullptr;
    std::vector<std::string> backups; // folder names in the work folder
    Bytes convertible;                // a UFIF 2.0 program that converts (the demo's 18-9)
    Bytes library;                    // a UFIF2 extension library (the demo's 2-17)
    FaultMix mix;
};

Step DrawStep(SoakRandom& rng, const SoakWorld& world, int number);

// The file less its trailing Thumb no-ops (the bytes C0 46, two at a time
// from the end): what an upload writes.
Bytes WithoutTrailingNops(Bytes image);
