/*
 * Tests how table rows map to phone slots and back under range settings, with row 0 as the scratch
 * row for slots outside the ranges. It also checks which range settings fit the table, that a
 * reset empties every record, and how slot text is written and parsed.
 */
#include "slots/SlotTable.h"

#include <gtest/gtest.h>

namespace {

TEST(SlotAddressing, RowsMapToSlotsAndBack) {
    struct Case {
        RangeSettings ranges;
        int row;
        SlotAddress slot;
    };
    const RangeSettings defaults;
    // No section-18 rows, so row 1 falls to the first section-2 slot, 2-10.
    const RangeSettings noBig{9, 0, 10, 5};
    // With the defaults, rows 1 to 21 are 18-9 to 18-29 and rows 22 to 26 are 2-10 to 2-14; with
    // {10, 3, 10, 5}, section 18 starts at file 10, so row 3 is 18-12.
    const Case cases[] = {
        {defaults, 1, {18, 9}},  {defaults, 21, {18, 29}}, {defaults, 22, {2, 10}},
        {defaults, 26, {2, 14}}, {noBig, 1, {2, 10}},      {{10, 3, 10, 5}, 3, {18, 12}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SlotForRow(c.ranges, c.row), c.slot) << "row " << c.row;
        EXPECT_EQ(RowForSlot(c.ranges, c.slot.section, c.slot.file), c.row) << "row " << c.row;
    }
}

TEST(SlotAddressing, SlotsOutsideTheRangesUseTheScratchRow) {
    const RangeSettings defaults;
    // Slots just outside either range, and section 17 at all, map to row 0.
    EXPECT_EQ(RowForSlot(defaults, 18, 8), 0);
    EXPECT_EQ(RowForSlot(defaults, 18, 30), 0);
    EXPECT_EQ(RowForSlot(defaults, 2, 9), 0);
    EXPECT_EQ(RowForSlot(defaults, 2, 15), 0);
    EXPECT_EQ(RowForSlot(defaults, 17, 19), 0);
}

TEST(SlotAddressing, RangesMustFitTheTable) {
    EXPECT_TRUE(RangesFitTable({}));
    EXPECT_TRUE(RangesFitTable({0, 99, 0, 0}));
    EXPECT_TRUE(RangesFitTable({9, 0, 10, 0}));
    // 99 plus 0 in the two counts fits while 99 plus 1 does not; a negative count or a first value
    // of 250 also fails.
    EXPECT_FALSE(RangesFitTable({0, 99, 0, 1}));
    EXPECT_FALSE(RangesFitTable({9, -1, 10, 5}));
    EXPECT_FALSE(RangesFitTable({9, 21, 10, -3}));
    EXPECT_FALSE(RangesFitTable({250, 10, 10, 5}));
}

TEST(SlotAddressing, ResetClearsEveryRecord) {
    SlotTable table{};
    table[5] = {SlotKind::Program, "x", 1, 2, 1, 3, 107};
    ResetSlotTable(table);
    for (const auto& r : table) {
        EXPECT_EQ(r, SlotRecord{});
        EXPECT_EQ(r.IconIndex, 0);
    }
    // Slot text is the section and file in decimal, joined by a dash, with no padding.
    EXPECT_EQ(SlotText(18, 9), "18-9");
    EXPECT_EQ(SlotText(2, 10), "2-10");
}

TEST(SlotAddressing, SlotTextIsReadBack) {
    const struct {
        const char* text;
        std::optional<SlotAddress> slot;
    } cases[] = {
        {"18-9", SlotAddress{18, 9}},
        {"0018-09", SlotAddress{18, 9}},
        {"17-19", SlotAddress{17, 19}},
        {"255-0", SlotAddress{255, 0}},
        {"256-0", std::nullopt},
        {"2-1000", std::nullopt},
        {"18-", std::nullopt},
        {"-9", std::nullopt},
        {"18 -9", std::nullopt},
        {"+18-9", std::nullopt},
        {"18-9-1", std::nullopt},
        {"189", std::nullopt},
        {"", std::nullopt},
    };
    // Leading zeros are accepted, but signs, spaces, extra parts, a missing number, a section
    // above 255 and file 1000 are all refused.
    for (const auto& c : cases)
        EXPECT_EQ(ParseSlotText(c.text), c.slot) << c.text;
}

} // namespace
