/*
 * access(2) judges by the real user and group, not the effective ones.
 */
#include "platform/FolderAccess.h"

#include <unistd.h>

bool FolderIsWritable(const std::string& folder) {
    return access(folder.c_str(), W_OK) == 0;
}
