/*
 * Turns a PRG3 library definition text into 32-bit words, one per line that yields a number, and
 * lays them out as little-endian bytes for the slot.
 */
#include "modext/Prg3LibraryText.h"

#include "common/ByteOrder.h"
#include "common/IntegerText.h"
#include "modext/TextLines.h"

#include <string>

std::optional<uint32_t> Prg3LineWord(std::string_view line) {
    if (line.find("RELEASE=") != std::string_view::npos) {
        // The line holds "RELEASE=", so it has an "="; the character after the
        // first one may be missing, which the conversion refuses like any non-digit.
        const size_t equals = line.find('=');
        // Only one character is taken: "RELEASE=12" gives 1, and "RELEASE=" at the line's end
        // gives an empty text that StrToInt refuses by throwing.
        return static_cast<uint32_t>(StrToInt(line.substr(equals + 1, 1)));
    }
    const size_t blank = line.find(' ');
    const std::string_view token =
        blank == std::string_view::npos ? std::string_view{} : line.substr(0, blank);
    if (token.empty())
        return std::nullopt;
    // Bare hexadecimal wins, so "10 x" gives 16, not 10; "-5" fails here and gives 0xFFFFFFFB on
    // the second try.
    if (auto hex = TryStrToInt("0x" + std::string(token)))
        return static_cast<uint32_t>(*hex);
    if (auto value = TryStrToInt(token))
        return static_cast<uint32_t>(*value);
    return std::nullopt;
}

std::vector<uint32_t> ParsePrg3LibraryText(std::string_view text) {
    std::vector<uint32_t> words;
    for (const std::string& line : SplitTextLines(text)) {
        if (auto word = Prg3LineWord(line))
            words.push_back(*word);
    }
    return words;
}

std::vector<uint8_t> Prg3LibraryImage(const std::vector<uint32_t>& words) {
    std::vector<uint8_t> image(words.size() * 4);
    for (size_t i = 0; i < words.size(); ++i)
        WriteWordLE(image, i * 4, words[i]);
    return image;
}
