#pragma once

#include <string>

// What the system says about where this user's files of a program go.

// An environment variable as UTF-8 (on Windows read wide, since the narrow
// environment is in the ANSI code page there); empty when unset.
std::string EnvironmentText(const char* name);

// The folders Windows names for a user's program files, UTF-8, empty where
// the system names none (always elsewhere, where the XDG variables decide):
// `roaming` is %APPDATA% (settings that follow the user), `local` is
// %LOCALAPPDATA% (data kept on this computer).
struct SystemUserFolders {
    std::string roaming;
    std::string local;
};
SystemUserFolders UserFoldersOfSystem();

// Whether a program folder (UTF-8, absolute) lies in the system's folder of
// installed programs (on Windows %ProgramFiles% and its 32-bit twin; never
// elsewhere, where the install layout decides).
bool InSystemProgramFolder(const std::string& folder);
