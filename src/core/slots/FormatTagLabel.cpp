/*
 * Turns a program's format tag into the FW column text. Two UFIF labels are checked first, then a
 * few fixed labels, and otherwise the tag is read as four hexadecimal version nibbles.
 */
#include "slots/FormatTagLabel.h"

#include "common/SlotConstants.h"

#include <cstdio>

std::string FormatTagLabel(uint32_t tag) {
    // The low byte is ignored for both UFIF labels, so any tag sharing the upper 24 bits gets the
    // label.
    if (tag >> 8 == 0x200000)
        return "UFIF 2";
    if (tag >> 8 == 0x200100)
        return "UFIF 2.1";
    // Firmware versions whose general reading would be wrong or ambiguous.
    switch (tag) {
    case 0x20031004:
        return "3.10/4";
    case 0x20036005:
        return "3.6/5";
    case 0x20054206:
        return "5.4.2/6";
    case kPrg3Tag:
        return "PRG 3";
    case kPrg35Tag:
        return "PRG 3.5";
    default:
        break;
    }
    // The longest output, "f.f.f/f", has 7 characters, well within 16. For example, 0x20012003
    // gives "1.2.0/3": bits 16..19, 12..15 and 8..11, then the lowest nibble.
    char text[16];
    std::snprintf(text, sizeof text, "%x.%x.%x/%x", (tag >> 16) & 0xF, (tag >> 12) & 0xF,
                  (tag >> 8) & 0xF, tag & 0xF);
    return text;
}
