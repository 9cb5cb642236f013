#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the command line asked for, as parsed.
struct CliOptions {
    int port = 0; // 1..4; 0 when not given
    std::string settingsPath;
    int waitSeconds = 0; // --wait: how long a busy phone is asked again
    bool noHeaders = false;
    bool noVerify = false;
    bool json = false;
    bool yes = false;
    bool verbose = false;
    bool quiet = false;

    std::string slot;
    std::string file;
    bool lzo = false;
    bool convert = false;
    bool noConvert = false;
    bool noOpen = false;
    std::optional<std::string> firmware;
    std::optional<std::string> menu;
    std::optional<std::string> library;
    std::optional<std::string> autorun;

    std::string dir;                     // backup, restore, diff
    std::optional<std::string> slotList; // --slots LIST
    bool force = false;
    bool dryRun = false;
};

// A settings file given with -s may be at most this long.
inline constexpr uintmax_t kMaxSettingsFileBytes = 64 * 1024;

// The --menu words in the order of the preference dialog's radio group.
inline constexpr const char* kMenuWords[] = {"programs", "data", "all"};
