#include "gbp/PhoneRoot.h"

#include <cstdlib>
#include <optional>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace gbp {

namespace {

// The manager changes its working directory as the user picks files, so a
// relative $GBP_PHONE_DIR is taken from the folder the process was in when
// the library was loaded, and the phone stays where it was.
const std::filesystem::path kStartFolder = [] {
    std::error_code ec;
    return std::filesystem::current_path(ec);
}();

#ifdef _WIN32
// The process's wide environment: folder names of any script, unlike the
// ANSI one, and current even when the C runtime keeps its own copy.
std::optional<std::filesystem::path> nonEmptyEnv(const wchar_t* name) {
    const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (size <= 1)
        return std::nullopt;
    std::wstring value(size, L'\0');
    value.resize(::GetEnvironmentVariableW(name, value.data(), size));
    return std::filesystem::path(value);
}
#define GBP_ENV_NAME(name) L##name
#else
std::optional<std::filesystem::path> nonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    return std::filesystem::path(value);
}
#define GBP_ENV_NAME(name) name
#endif

// Where a user's data lives when no variable names the phones' folder.
std::filesystem::path defaultDataFolder() {
#ifdef _WIN32
    if (auto local = nonEmptyEnv(L"LOCALAPPDATA"))
        return *local;
    return kStartFolder;
#else
    // A relative XDG_DATA_HOME is invalid and is to be ignored.
    if (auto data = nonEmptyEnv("XDG_DATA_HOME"); data && data->is_absolute())
        return *data;
    if (auto home = nonEmptyEnv("HOME"))
        return *home / ".local" / "share";
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return std::filesystem::path(pw->pw_dir) / ".local" / "share";
    return std::filesystem::path(".") / ".local" / "share";
#endif
}

#ifdef _WIN32
// COM1 to COM4 are device names on Windows: only a verbatim path (\\?\...),
// which the system takes as written, reaches a folder called so.
std::filesystem::path verbatim(const std::filesystem::path& path) {
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(path, ec);
    const std::wstring text = (ec ? path : absolute).lexically_normal().make_preferred().wstring();
    if (text.starts_with(L"\\\\?\\"))
        return text;
    if (text.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + text.substr(2);
    return L"\\\\?\\" + text;
}
#endif

} // namespace

std::filesystem::path PhoneRootFolder() {
    if (auto dir = nonEmptyEnv(GBP_ENV_NAME("GBP_PHONE_DIR")))
        return kStartFolder / *dir;
    return defaultDataFolder() / "adeduze" / "phone";
}

std::filesystem::path PortFolder(const std::filesystem::path& root, int port) {
#ifdef _WIN32
    return verbatim(root) / ("COM" + std::to_string(port));
#else
    return root / ("COM" + std::to_string(port));
#endif
}

} // namespace gbp
