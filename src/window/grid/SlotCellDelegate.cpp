/*
 * Forwards painting and sizing of the grid's data cells to the GridCellPainter it was given.
 */
#include "grid/SlotCellDelegate.h"

#include "grid/GridCellPainter.h"

#include <QPainter>

SlotCellDelegate::SlotCellDelegate(const GridCellPainter& grid)
    : QAbstractItemDelegate(nullptr), grid_(grid) {}

void SlotCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    // Model row m is grid row m + 1, since grid row 0 is the title row.
    grid_.DrawGrid1DrawCell(*painter, index.column(), index.row() + 1, option.rect);
}

QSize SlotCellDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    return grid_.cellSize(index.column());
}
