#pragma once

#include <QAbstractItemDelegate>

class GridCellPainter;

// Paints a data cell of the slot grid through the grid's DrawGrid1DrawCell.
class SlotCellDelegate : public QAbstractItemDelegate {
    Q_OBJECT
  public:
    explicit SlotCellDelegate(const GridCellPainter& grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    const GridCellPainter& grid_;
};
