#pragma once

#include <string>

// Where a program keeps its settings file.
struct SettingsPlaces {
    std::string besidePath;    // the file beside the executable
    bool besideUsable = false; // its folder is writable and the program is not installed
    std::string xdgConfigHome; // $XDG_CONFIG_HOME, empty when unset
    std::string home;          // $HOME, empty when unset
    std::string appData;       // %APPDATA% on Windows, empty elsewhere
};

// The file beside the executable when it is usable (a build folder, a copy
// carried around); otherwise on Windows %APPDATA%\adeduze\adeduze.INI;
// elsewhere $XDG_CONFIG_HOME/adeduze/adeduze.INI, or
// ~/.config/adeduze/adeduze.INI when that variable is empty or not an
// absolute path. With neither variable it stays beside the executable.
std::string ChooseSettingsPath(const SettingsPlaces& places);

// The settings file of the program whose file beside it would be
// `besidePath`, by the rule above, from this process's environment. A
// program counts as installed when its private library folder lies beside
// its own folder (../lib/<arch>/adeduze/libgbp.so from bin/), or on Windows
// when it lies in the system's folder of programs (%ProgramFiles%): a
// system's program folder is never written, even by an administrator who could.
std::string SettingsPathForProgram(const std::string& besidePath);
