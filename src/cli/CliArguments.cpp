/*
 * Turns the SLOT and firmware words of the command line into values, refusing sections other than
 * the big and small ones and names outside the firmware list.
 */
#include "cli/CliArguments.h"

#include "common/DecimalDigits.h"

std::optional<SlotAddress> ParseSlotArgument(std::string_view text) {
    const auto slot = ParseSlotText(text);
    if (!slot || (slot->section != kBigSection && slot->section != kSmallSection))
        return std::nullopt;
    return slot;
}

std::optional<int> ParseFirmwareArgument(const FirmwareChoice& firmware, std::string_view text) {
    const int count = static_cast<int>(firmware.entries.size());
    // A decimal index bounded by count - 1 is tried before exact text. With entries ["A", "B"],
    // both "1" and "B" give 1, and an entry spelled like an in-range index is reached as that
    // index.
    if (count > 0) {
        if (const auto index = ParseDecimalDigits(text, static_cast<uint64_t>(count - 1)))
            return static_cast<int>(*index);
    }
    for (int i = 0; i < count; ++i) {
        if (firmware.entries[static_cast<size_t>(i)] == text)
            return i;
    }
    return std::nullopt;
}
