/*
 * Finds the bridge host executable. A regular file beside the program wins; otherwise the path in
 * the private library folder is returned without checking that it exists.
 */
#include "settings/BridgeHostLocation.h"

#include "settings/InstallLayout.h"

#include <filesystem>
#include <system_error>

std::string BridgeHostPath(const std::string& programFolder) {
    const std::string beside = programFolder + "/" + kBridgeHostName;
    std::error_code error;
    // The error_code overload makes an unreadable path count as absent instead of throwing.
    if (std::filesystem::is_regular_file(beside, error))
        return beside;
    return programFolder + "/" + kPrivateLibraryFolderFromPrograms + "/" + kBridgeHostName;
}
