/*
 * Chooses the program's own data folder from the system, the environment or the home folder, and
 * opens the window's size-limited trace file inside it.
 */
#include "appstate/WindowTrace.h"

#include "platform/LocalFiles.h"
#include "platform/UserFolders.h"
#include "platform/Utf8Path.h"

namespace fs = std::filesystem;

fs::path UserDataFolder() {
    // A non-empty system local folder wins. A relative XDG_DATA_HOME is ignored.
    if (const std::string local = UserFoldersOfSystem().local; !local.empty())
        return PathFromUtf8(local) / "adeduze";
    const std::string dataHome = EnvironmentText("XDG_DATA_HOME");
    if (!dataHome.empty() && PathFromUtf8(dataHome).is_absolute())
        return PathFromUtf8(dataHome) / "adeduze";
    const std::string home = EnvironmentText("HOME");
    // With no HOME the path is relative to the working directory: ./.local/share/adeduze.
    return PathFromUtf8(home.empty() ? "." : home) / ".local" / "share" / "adeduze";
}

fs::path WindowTracePath() {
    return UserDataFolder() / kWindowTraceName;
}

std::unique_ptr<TraceFile> OpenWindowTrace(std::string& error) {
    CreateFolders(Utf8FromPath(UserDataFolder()));
    std::string reason;
    auto file = TraceFile::open(Utf8FromPath(WindowTracePath()), kWindowTraceLimit, reason);
    // `error` is written only on failure, ending with the reason TraceFile gave.
    if (!file)
        error = "Cannot create the trace file " + reason;
    return file;
}
