#include "appstate/WindowTrace.h"

#include "platform/Utf8Path.h"

#include <cstdlib>

namespace fs = std::filesystem;

fs::path UserDataFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && fs::path(dataHome).is_absolute())
        return fs::path(dataHome) / "adeduze";
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : ".") / ".local" / "share" / "adeduze";
}

fs::path WindowTracePath() {
    return UserDataFolder() / kWindowTraceName;
}

std::unique_ptr<TraceFile> OpenWindowTrace(std::string& error) {
    std::error_code ec;
    fs::create_directories(UserDataFolder(), ec);
    std::string reason;
    auto file = TraceFile::open(Utf8FromPath(WindowTracePath()), kWindowTraceLimit, reason);
    if (!file)
        error = "Cannot create the trace file " + reason;
    return file;
}
