/*
 * Reads environment variables through the wide API and returns them as UTF-8. Supplies the
 * application data folders from APPDATA and LOCALAPPDATA, and tells whether a folder lies in any
 * program files folder. A variable whose value is not an absolute path counts as unset.
 */
#include "platform/UserFolders.h"

#include "platform/windows/WideText.h"

#include <windows.h>

#include <cstdlib>

namespace {

// A folder named by the environment, when it is an absolute path.
std::string AbsoluteFolderFrom(const char* name) {
    const std::string value = EnvironmentText(name);
    // "C:\Data" and "C:/Data" count as absolute, as does "\\server\share" below; "Data" and
    // "C:Data" give an empty string.
    const bool absolute =
        value.size() >= 3 && value[1] == ':' && (value[2] == '\\' || value[2] == '/');
    return absolute || value.starts_with("\\\\") ? value : std::string();
}

// Whether `folder` is `parent` or inside it, letter case aside as Windows
// names files.
bool WithinFolder(const std::wstring& folder, std::wstring parent) {
    // Trailing separators are dropped, so a parent of "C:\Program Files\" still matches
    // "C:\Program Files\App".
    while (!parent.empty() && (parent.back() == L'\\' || parent.back() == L'/'))
        parent.pop_back();
    if (parent.empty() || folder.size() < parent.size())
        return false;
    if (::CompareStringOrdinal(folder.c_str(), static_cast<int>(parent.size()), parent.c_str(),
                               static_cast<int>(parent.size()), TRUE) != CSTR_EQUAL)
        return false;
    // The next character must be a separator, so "C:\Program Files Extra" is not inside
    // "C:\Program Files".
    return folder.size() == parent.size() || folder[parent.size()] == L'\\' ||
           folder[parent.size()] == L'/';
}

} // namespace

std::string EnvironmentText(const char* name) {
    const wchar_t* value = ::_wgetenv(WideFromUtf8(name).c_str());
    return value == nullptr ? std::string() : Utf8FromWide(value);
}

SystemUserFolders UserFoldersOfSystem() {
    return {AbsoluteFolderFrom("APPDATA"), AbsoluteFolderFrom("LOCALAPPDATA")};
}

bool InSystemProgramFolder(const std::string& folder) {
    const std::wstring wide = WideFromUtf8(folder);
    for (const char* name : {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432"}) {
        const std::string programs = AbsoluteFolderFrom(name);
        if (!programs.empty() && WithinFolder(wide, WideFromUtf8(programs)))
            return true;
    }
    return false;
}
