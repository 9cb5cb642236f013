/*
 * Maps grid rows to phone slot addresses and back using RangeSettings. Rows 1 to BigSlots are
 * big-section files starting at FirstBig, the next SmallSlots rows are small-section files
 * starting at FirstSmall, and row 0 is the scratch row. The file also formats and parses the "S-F"
 * address text.
 */
#include "slots/SlotTable.h"

#include "common/DecimalDigits.h"

void ResetSlotTable(SlotTable& table) {
    table.fill(SlotRecord{});
}

bool RangesFitTable(const RangeSettings& r) {
    auto fileRangeOk = [](int32_t first, int32_t count) {
        // A count of 0 passes for any first from 0 to 255, since first + count - 1 is then first -
        // 1.
        return first >= 0 && first <= 255 && count >= 0 && first + count - 1 <= 255;
    };
    return r.BigSlots >= 0 && r.SmallSlots >= 0 &&
           r.BigSlots + r.SmallSlots <= kSlotTableSize - 1 && fileRangeOk(r.FirstBig, r.BigSlots) &&
           fileRangeOk(r.FirstSmall, r.SmallSlots);
}

SlotAddress SlotForRow(const RangeSettings& r, int row) {
    // With the defaults (FirstBig 9, 21 big slots, FirstSmall 10), row 1 gives 18-9, row 21 gives
    // 18-29 and row 22 gives 2-10. No range check is made here.
    if (row > r.BigSlots)
        return {kSmallSection, static_cast<uint8_t>(row - r.BigSlots - 1 + r.FirstSmall)};
    return {kBigSection, static_cast<uint8_t>(row + r.FirstBig - 1)};
}

int RowForSlot(const RangeSettings& r, uint8_t section, uint8_t file) {
    // Each section maps only into its own run of rows: a big slot past the
    // big range must not land on a small slot's row (and the other way round).
    if (section == kBigSection) {
        int row = file - r.FirstBig + 1;
        return row >= 1 && row <= r.BigSlots ? row : 0;
    }
    if (section == kSmallSection) {
        int row = file - r.FirstSmall + 1 + r.BigSlots;
        return row > r.BigSlots && row <= r.BigSlots + r.SmallSlots ? row : 0;
    }
    return 0;
}

std::string SlotText(uint8_t section, uint8_t file) {
    return std::to_string(section) + "-" + std::to_string(file);
}

std::optional<SlotAddress> ParseSlotText(std::string_view text) {
    const auto dash = text.find('-');
    if (dash == std::string_view::npos)
        return std::nullopt;
    const auto section = ParseDecimalDigits(text.substr(0, dash), 255);
    const auto file = ParseDecimalDigits(text.substr(dash + 1), 255);
    if (!section || !file)
        return std::nullopt;
    return SlotAddress{static_cast<uint8_t>(*section), static_cast<uint8_t>(*file)};
}
