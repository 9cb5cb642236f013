/*
 * Environment variables are read as they are; this platform supplies no system user folders, and
 * no folder counts as a system program folder.
 */
#include "platform/UserFolders.h"

#include <cstdlib>

std::string EnvironmentText(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

SystemUserFolders UserFoldersOfSystem() {
    return {};
}

bool InSystemProgramFolder(const std::string&) {
    return false;
}
