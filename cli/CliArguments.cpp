/*
 * Turns command-line text into a slot address or a firmware-list index. Both functions give
 * nullopt for anything they cannot accept.
 */
#include "cli/CliArguments.h"

namespace {

// Decimal digits only; values above `max` give nullopt however many digits.
std::optional<int> ParseBoundedDecimal(std::string_view text, int max) {
    if (text.empty())
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // The bound is checked after each digit, so the value never overflows. With max 6, "12"
        // stops at 12, and "0006" passes because leading zeros keep the value at 0.
        if (value > max)
            return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<SlotAddress> ParseSlotArgument(std::string_view text) {
    const auto slot = ParseSlotText(text);
    // Only slots in the big or the small section are accepted.
    if (!slot || (slot->section != kBigSection && slot->section != kSmallSection))
        return std::nullopt;
    return slot;
}

std::optional<int> ParseFirmwareArgument(const FirmwareChoice& firmware, std::string_view text) {
    const int count = static_cast<int>(firmware.entries.size());
    // The number is tried first, with bound count - 1. With 7 entries that bound is 6; with no
    // entries it is -1, so even "0" fails.
    if (const auto index = ParseBoundedDecimal(text, count - 1))
        return index;
    // Otherwise the text must equal an entry exactly. An entry whose text is an in-range number is
    // therefore always read as an index.
    for (int i = 0; i < count; ++i) {
        if (firmware.entries[static_cast<size_t>(i)] == text)
            return i;
    }
    return std::nullopt;
}
