/*
 * Computes where everything in one slot-grid cell goes, without painting anything.
 * GridCellGeometry chooses by row and column. Row 0 gets centred titles. Column 0 gets the ordinal
 * and slot address, column 1 gets the icon, name, LZO ratio, size and size bar, and column 2 gets
 * the firmware label of programs. The helpers centred and sizeBar do the arithmetic, taking text
 * widths from the caller's function.
 */
#include "slots/GridGeometry.h"

#include "common/SlotConstants.h"
#include "slots/FormatTagLabel.h"
#include "slots/IconCatalogue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

// Indexed by column, so column and title stay in step.
constexpr std::array<const char*, 3> kTitles{"#", "Program & Size", "FW"};

// A big slot above this size no longer fits the usual limit: its bar turns
// red and is measured against the whole section size.
constexpr int32_t kUsualBigSlotSize = kProgramBufferSize;
constexpr int32_t kBigSlotScale = kBigSlotLimit;
constexpr int32_t kSmallSlotScale = kSmallSlotLimit;

// The fill may run past the frame, but only so far that every coordinate
// stays a plain int for the painter.
constexpr double kMaxFillWidth = 1 << 24;

// Integer halves truncate. In a cell spanning 0..100, a text 30 wide starts at x = 50 - 15 = 35.
GridText centred(const std::string& text, GridRect cell, int textHeight,
                 const TextWidthFn& textWidth) {
    const int w = cell.right - cell.left;
    const int h = cell.bottom - cell.top;
    return {text, cell.left + w / 2 - textWidth(text) / 2, cell.top + h / 2 - textHeight / 2};
}

SizeBar sizeBar(GridRect cell, const SlotRecord& entry, bool smallSlot) {
    const int h = cell.bottom - cell.top;
    SizeBar bar;
    // The bar takes the lower half of the cell, inset by 3 pixels, and stops 53 pixels short of
    // the right edge, where the size text begins at right - 50.
    bar.outer = {cell.left + 3, cell.top + h / 2 + 3, cell.right - 53, cell.bottom - 3};
    bar.inner = {bar.outer.left + 1, bar.outer.top + 1, bar.outer.right - 1, bar.outer.bottom - 1};
    const bool oversize = entry.Size > kUsualBigSlotSize;
    bar.colour = oversize ? BarColour::Red : BarColour::Blue;
    // Small slots are always measured against the small limit. Big slots are measured against the
    // usual size, or against the whole section once they exceed it.
    const int32_t scale = smallSlot  ? kSmallSlotScale
                          : oversize ? kBigSlotScale
                                     : kUsualBigSlotSize;
    const double innerWidth = bar.inner.right - bar.inner.left;
    // With an inner width of 200 and a scale of 1000, a size of 250 fills 50 pixels. A negative
    // size gives a negative width, which the clamp also bounds.
    const double width =
        std::clamp(std::trunc(innerWidth / scale * entry.Size), -kMaxFillWidth, kMaxFillWidth);
    bar.fill = {bar.inner.left, bar.inner.top, bar.inner.left + static_cast<int>(width),
                bar.inner.bottom};
    return bar;
}

} // namespace

std::optional<std::string> LzoRatioText(const SlotRecord& entry,
                                        std::string_view decimalSeparator) {
    // Apart from these cases, there is no ratio text.
    if (entry.Compressed != 1 || entry.UnpackedSize <= 0)
        return std::nullopt;
    // The product is taken in 64 bits so Size * 100 cannot overflow, and the division truncates.
    // For example, Size 600 and UnpackedSize 1000 give 100 - 60 = 40, "LZO(40.0%)". A size above
    // the unpacked size gives a negative percent.
    const int64_t percent = 100 - int64_t{entry.Size} * 100 / entry.UnpackedSize;
    return "LZO(" + std::to_string(percent) + std::string(decimalSeparator) + "0%)";
}

CellDrawing GridCellGeometry(int column, int row, GridRect cell, int textHeight,
                             const TextWidthFn& textWidth, const SlotRecord& entry,
                             const RangeSettings& ranges, std::string_view decimalSeparator) {
    CellDrawing drawing;
    if (column < 0 || column >= static_cast<int>(kTitles.size()))
        return drawing;
    // The title row ignores entry and ranges.
    if (row == 0) {
        drawing.texts.push_back(
            centred(kTitles[static_cast<std::size_t>(column)], cell, textHeight, textWidth));
        return drawing;
    }

    const int h = cell.bottom - cell.top;
    // Rows 1..BigSlots are big slots; later rows are small slots.
    const bool smallSlot = row > ranges.BigSlots;
    switch (column) {
    case 0: {
        const int y = cell.top + h / 2 - textHeight / 2;
        // The numbering restarts for small slots: with BigSlots 10, row 11 shows "1.".
        const int ordinal = smallSlot ? row - ranges.BigSlots : row;
        const SlotAddress address = SlotForRow(ranges, row);
        drawing.texts.push_back({std::to_string(ordinal) + ".", cell.left + 3, y});
        drawing.texts.push_back(
            {"{" + SlotText(address.section, address.file) + "}", cell.left + 25, y});
        break;
    }
    case 1: {
        const int firstLine = cell.top + h / 4 - textHeight / 2;
        // The icon is drawn only when its index names an existing picture.
        if (entry.IconIndex >= 0 && entry.IconIndex < kIconPictures)
            drawing.icon = GridIcon{entry.IconIndex, cell.left + 3, firstLine + 3};
        drawing.texts.push_back({entry.Name, cell.left + 20, firstLine});
        // The ratio follows the name in the list, so it covers the tail of a long name.
        if (auto ratio = LzoRatioText(entry, decimalSeparator))
            drawing.texts.push_back({*ratio, cell.right - 80, firstLine});
        drawing.texts.push_back(
            {std::to_string(entry.Size), cell.right - 50, cell.top + (3 * h) / 4 - textHeight / 2});
        drawing.bar = sizeBar(cell, entry, smallSlot);
        break;
    }
    default:
        // Column 2 stays empty for every kind except programs.
        if (entry.Kind == SlotKind::Program)
            drawing.texts.push_back(
                centred(FormatTagLabel(entry.FormatTag), cell, textHeight, textWidth));
        break;
    }
    return drawing;
}

int MiddleColumnWidth(int clientWidth, int column0Width, int column2Width) {
    // The difference is taken in 64 bits so large or negative inputs cannot overflow. For example,
    // 300 - 40 - 60 gives 200, and a negative result gives 0.
    const int64_t rest = int64_t{clientWidth} - column0Width - column2Width;
    return static_cast<int>(std::clamp<int64_t>(rest, 0, INT32_MAX));
}
