/*
 * Converts slot header text to UTF-8. windows1251 maps each byte to one code point through ASCII,
 * the kHighHalf table, or a linear run for the top quarter. DecodeUtf16LE assembles code units and
 * joins surrogate pairs. Both feed appendUtf8, which writes one to four bytes per code point.
 */
#include "slots/TextCodec.h"

#include <array>

namespace {

// Code points of bytes 0x80 to 0xBF; 0xC0 to 0xFF are U+0410 to U+044F in
// order, and bytes below 0x80 are ASCII. 0x98, which the code page leaves
// unassigned, passes through as U+0098, as the system converters do.
constexpr std::array<char16_t, 64> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // 0xB8
};

constexpr char32_t kReplacement = 0xFFFD;

// The branch is chosen by range: U+0416 is below 0x800, so it takes two bytes, 0xD0 then 0x96.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char32_t windows1251(uint8_t byte) {
    if (byte < 0x80)
        return byte;
    if (byte < 0xC0)
        return kHighHalf[byte - 0x80u];
    // Byte 0xC5 gives 0x0410 + 5 = U+0415.
    return 0x0410u + (byte - 0xC0u);
}

bool isHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

std::string DecodeWindows1251(std::span<const uint8_t> bytes) {
    std::string text;
    // This only reserves space: a byte can need up to three UTF-8 bytes, and the string grows past
    // the reservation when needed.
    text.reserve(bytes.size() * 2);
    for (uint8_t byte : bytes)
        appendUtf8(text, windows1251(byte));
    return text;
}

std::string DecodeUtf16LE(std::span<const uint8_t> bytes) {
    const size_t count = bytes.size() / 2;
    auto unit = [&](size_t i) -> char32_t {
        return static_cast<char32_t>(bytes[2 * i]) | static_cast<char32_t>(bytes[2 * i + 1]) << 8;
    };
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        const char32_t u = unit(i);
        // A pair needs a high unit followed by a low unit inside the span. For example, D83D DE00
        // gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        if (isHighSurrogate(u) && i + 1 < count && isLowSurrogate(unit(i + 1))) {
            appendUtf8(text, 0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
            ++i;
        } else {
            // A lone low unit, or a high unit not followed by a low one, becomes U+FFFD and
            // consumes only one unit.
            appendUtf8(text, isHighSurrogate(u) || isLowSurrogate(u) ? kReplacement : u);
        }
    }
    return text;
}
