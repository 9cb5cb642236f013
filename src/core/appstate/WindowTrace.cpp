#include "appstate/WindowTrace.h"

#include "platform/LocalFiles.h"
#include "platform/Utf8Path.h"

#include <cstdlib>

namespace fs = std::filesystem;

fs::path UserDataFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && PathFromUtf8(dataHome).is_absolute())
        return PathFromUtf8(dataHome) / "adeduze";
    const char* home = std::getenv("HOME");
    return PathFromUtf8(home ? home : ".") / ".local" / "share" / "adeduze";
}

fs::path WindowTracePath() {
    return UserDataFolder() / kWindowTraceName;
}

std::unique_ptr<TraceFile> OpenWindowTrace(std::string& error) {
    CreateFolders(Utf8FromPath(UserDataFolder()));
    std::string reason;
    auto file = TraceFile::open(Utf8FromPath(WindowTracePath()), kWindowTraceLimit, reason);
    if (!file)
        error = "Cannot create the trace file " + reason;
    return file;
}
