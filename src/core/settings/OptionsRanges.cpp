/*
 * Converts slot ranges between RangeSettings, which hold a first slot and a count for big and
 * small slots, and four edit texts holding first and last slot numbers. The way back checks the
 * texts and returns a message for the first problem found.
 */
#include "settings/OptionsRanges.h"

#include <optional>

namespace {

std::optional<int32_t> slotNumber(const std::string& text) {
    // Only one or two ASCII digits pass: "7" and "07" both give 7, while "", "123", "-1" and " 7"
    // are refused.
    if (text.empty() || text.size() > 2)
        return std::nullopt;
    int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string rangeText(const char* which, uint8_t section, int32_t first, int32_t last) {
    return std::string(which) + " slots from " + SlotText(section, static_cast<uint8_t>(first)) +
           " to " + SlotText(section, static_cast<uint8_t>(last)) +
           " would be a negative number of slots.";
}

} // namespace

RangeEdits EditsForRanges(const RangeSettings& r) {
    // The last slot is first + count - 1, so a first of 9 with 21 slots shows "9" and "29", with
    // no leading zero.
    return {std::to_string(r.FirstBig), std::to_string(r.FirstBig + r.BigSlots - 1),
            std::to_string(r.FirstSmall), std::to_string(r.FirstSmall + r.SmallSlots - 1)};
}

RangeEdits DefaultRangeEdits() {
    return {"09", "29", "10", "14"};
}

std::variant<RangeSettings, std::string> RangesFromEdits(const RangeEdits& edits) {
    const auto firstBig = slotNumber(edits.BSME1);
    const auto lastBig = slotNumber(edits.BSME2);
    const auto firstSmall = slotNumber(edits.SSME1);
    const auto lastSmall = slotNumber(edits.SSME2);
    if (!firstBig || !lastBig || !firstSmall || !lastSmall)
        return std::string("Every slot number needs one or two digits.");

    RangeSettings r;
    r.FirstBig = *firstBig;
    // The count is last - first + 1: "09" to "29" gives 21. A last slot one below the first gives
    // 0, which is allowed; only a lower last slot makes the count negative.
    r.BigSlots = *lastBig - *firstBig + 1;
    r.FirstSmall = *firstSmall;
    r.SmallSlots = *lastSmall - *firstSmall + 1;
    if (r.BigSlots < 0)
        return rangeText("Big", kBigSection, *firstBig, *lastBig);
    if (r.SmallSlots < 0)
        return rangeText("Small", kSmallSection, *firstSmall, *lastSmall);
    // Checked only after both counts are non-negative. The message gives the sum and
    // kSlotTableSize - 1 as the most the table holds.
    if (!RangesFitTable(r))
        return "Big and small slots together are " + std::to_string(r.BigSlots + r.SmallSlots) +
               "; the table holds at most " + std::to_string(kSlotTableSize - 1) + ".";
    return r;
}
