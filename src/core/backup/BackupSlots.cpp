/*
 * Defines the fixed list of slots a backup covers and turns a comma-separated slot list from the
 * user into slot addresses limited to that list. BackupSlotOrder builds its vector once, on the
 * first call, and returns the same reference afterwards. ParseBackupSlotList and LimitSlots both
 * check membership against it with the linear Contains helper.
 */
#include "backup/BackupSlots.h"

#include <algorithm>

namespace {

constexpr uint8_t kFilesPerSection = 32;
constexpr SlotAddress kServiceSlot{17, 19};

bool Contains(const std::vector<SlotAddress>& slots, SlotAddress slot) {
    return std::find(slots.begin(), slots.end(), slot) != slots.end();
}

} // namespace

const std::vector<SlotAddress>& BackupSlotOrder() {
    // A function-local static built on the first call: 32 files of each of the two sections, then
    // kServiceSlot, 65 slots in all.
    static const std::vector<SlotAddress> order = [] {
        std::vector<SlotAddress> slots;
        for (uint8_t section : {kBigSection, kSmallSection}) {
            for (uint8_t file = 0; file < kFilesPerSection; ++file)
                slots.push_back({section, file});
        }
        slots.push_back(kServiceSlot);
        return slots;
    }();
    return order;
}

std::optional<std::vector<SlotAddress>> ParseBackupSlotList(std::string_view text,
                                                            std::string& error) {
    std::vector<SlotAddress> slots;
    size_t start = 0;
    for (;;) {
        // find returns npos when no comma is left; min clamps it to the text's end, so the last
        // item runs to the end.
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view item = text.substr(start, comma - start);
        // An empty item, as after a trailing comma or in empty text, goes to ParseSlotText like
        // any other.
        const auto slot = ParseSlotText(item);
        if (!slot) {
            error = "'" + std::string(item) + "' is no slot: SECTION-FILE, e.g. 18-9";
            return std::nullopt;
        }
        if (!Contains(BackupSlotOrder(), *slot)) {
            error = "'" + std::string(item) +
                    "' is not a slot a backup holds (18-0..18-31, 2-0..2-31, 17-19)";
            return std::nullopt;
        }
        // A repeat keeps its first position: "18-9,2-0,18-9" gives 18-9, 2-0.
        if (!Contains(slots, *slot))
            slots.push_back(*slot);
        if (comma == text.size())
            return slots;
        start = comma + 1;
    }
}

// The result follows `order`, not `only`. With order 18-0, 18-1, 2-0 and only {2-0, 18-1} the
// result is 18-1, 2-0; slots of `only` that are not in `order` are dropped.
std::vector<SlotAddress> LimitSlots(const std::vector<SlotAddress>& order,
                                    const std::optional<std::vector<SlotAddress>>& only) {
    if (!only)
        return order;
    std::vector<SlotAddress> kept;
    std::copy_if(order.begin(), order.end(), std::back_inserter(kept),
                 [&](SlotAddress slot) { return Contains(*only, slot); });
    return kept;
}
