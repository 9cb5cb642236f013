#pragma once

#include <cstdint>
#include <string>

// UTF-8 to the UTF-16 of the wide-character Windows functions and back.
std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);

// The system's text for an error code (GetLastError), UTF-8, without the
// line break it ends with; the code in decimal when the system has no text.
std::string SystemErrorText(uint32_t code);
