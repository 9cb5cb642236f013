/*
 * Escapes terminal control bytes of a name as \xNN and copies every other byte as it is.
 */
#include "common/PrintableName.h"

std::string PrintableName(const std::string& name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    auto escape = [](std::string& text, unsigned char byte) {
        text += "\\x";
        text += kHex[byte >> 4];
        text += kHex[byte & 0x0F];
    };
    std::string text;
    for (size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        // At the last byte next is 0, so a trailing C2 on its own is kept.
        const auto next = static_cast<unsigned char>(i + 1 < name.size() ? name[i + 1] : '\0');
        if (byte < 0x20 || byte == 0x7F) {
            escape(text, byte);
        } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            escape(text, byte);
            escape(text, next);
            // Skips the second byte, already escaped: C2 85 becomes \xC2\x85, while C2 A9 is kept.
            ++i;
        } else {
            text += name[i];
        }
    }
    return text;
}
