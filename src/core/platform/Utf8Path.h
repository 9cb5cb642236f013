#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// File names are UTF-8 throughout the manager; std::filesystem::path would
// read a plain char string in the ANSI code page on Windows.
inline std::filesystem::path PathFromUtf8(std::string_view text) {
    return std::filesystem::path(
        std::u8string_view(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

inline std::string Utf8FromPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}
