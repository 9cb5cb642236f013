#pragma once

#include <string>

// UTF-8 to the UTF-16 of the wide-character Windows functions and back.
std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);
