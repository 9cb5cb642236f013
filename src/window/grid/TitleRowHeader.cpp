/*
 * Horizontal header that paints each section as grid row 0 through GridCellPainter and passes
 * right releases to a callback.
 */
#include "grid/TitleRowHeader.h"

#include "grid/GridCellPainter.h"

#include <QMouseEvent>
#include <QPainter>

TitleRowHeader::TitleRowHeader(const GridCellPainter& grid, int height,
                               std::function<void(const QPoint&)> rightReleased)
    : QHeaderView(Qt::Horizontal), grid_(grid), height_(height),
      rightReleased_(std::move(rightReleased)) {
    setSectionResizeMode(QHeaderView::Interactive);
    setStretchLastSection(false);
    setMinimumSectionSize(0);
    setHighlightSections(false);
    // Unclickable sections keep header clicks from selecting columns, while interactive resizing
    // still lets the borders be dragged.
    setSectionsClickable(false);
    setSectionsMovable(false);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

QSize TitleRowHeader::sizeHint() const {
    // The height is the one the grid gives, whatever the style would pick; the width stays the
    // base class's.
    return {QHeaderView::sizeHint().width(), height_};
}

void TitleRowHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    grid_.DrawGrid1DrawCell(*painter, logicalIndex, 0, rect);
}

void TitleRowHeader::mousePressEvent(QMouseEvent* event) {
    // Accepted and not passed on, so a right press starts no resize.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QHeaderView::mousePressEvent(event);
}

// The title row belongs to the grid: a right release on it is one on the grid.
void TitleRowHeader::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        rightReleased_(event->globalPosition().toPoint());
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}
