#pragma once

#include <QSize>

class QPainter;
class QRect;

// What the grid's cell delegate and title row paint through. The grid owns
// both and is this painter, so neither of them includes the grid's header.
class GridCellPainter {
  public:
    GridCellPainter() = default;
    GridCellPainter(const GridCellPainter&) = delete;
    GridCellPainter& operator=(const GridCellPainter&) = delete;
    GridCellPainter(GridCellPainter&&) = delete;
    GridCellPainter& operator=(GridCellPainter&&) = delete;
    virtual ~GridCellPainter() = default;

    // Paints cell (col, row) of the grid into rect; row 0 is the title row.
    virtual void DrawGrid1DrawCell(QPainter& painter, int col, int row,
                                   const QRect& rect) const = 0;
    // The size of a data cell of column col.
    virtual QSize cellSize(int col) const = 0;
};
