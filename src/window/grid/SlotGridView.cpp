/*
 * Shows the slot table as a QTableView whose every cell comes from DrawGrid1DrawCell, called by
 * SlotCellDelegate for data cells and by TitleRowHeader for the title row. SlotTableModel holds
 * only a row count, which resetRowCount derives from state.ranges, and state.currentRow tracks the
 * current model row plus one in both directions. Right presses never move the selection; a right
 * release on the rows or on the title row becomes contextMenuWanted while state.slotMenuEnabled is
 * set. keepTopRowWhole runs after every scroll and geometry update.
 */
#include "grid/SlotGridView.h"

#include "appstate/AppState.h"
#include "forms/FormFont.h"
#include "grid/IconForm.h"
#include "grid/SlotCellDelegate.h"
#include "grid/SlotTableModel.h"
#include "grid/TitleRowHeader.h"
#include "slots/GridGeometry.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace {

constexpr int kRowHeight = 30;
constexpr int kInitialGridRows = 32;
// Starting widths of columns 0 to 2; fitMiddleColumn later recomputes column 1.
constexpr int kColumnWidths[] = {75, 120, 64};

// GridRect keeps an exclusive right and bottom: QRect(0, 0, 75, 30) becomes {0, 0, 75, 30}, where
// QRect::right() would give 74.
GridRect toGridRect(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// Geometry rectangles exclude their right and bottom edges; an empty or
// inverted one paints nothing.
void fill(QPainter& painter, const GridRect& r, const QColor& colour) {
    if (r.right > r.left && r.bottom > r.top)
        painter.fillRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), colour);
}

// Summed in long long so two large counts cannot overflow int, then clamped to 0..kSlotTableSize -
// 1; 21 big and 5 small slots give 26 data rows when the table is larger than that.
int dataRowsFor(const RangeSettings& ranges) {
    const long long rows = static_cast<long long>(ranges.BigSlots) + ranges.SmallSlots;
    return static_cast<int>(std::clamp<long long>(rows, 0, kSlotTableSize - 1));
}

} // namespace

SlotGridView::SlotGridView(AppState& state, const TIconForm& icons, QWidget* parent)
    : QTableView(parent), state_(state), icons_(icons) {
    setObjectName("DrawGrid1");

    // Where "Arial" is not installed the font system gives its metric-compatible
    // stand-in "Liberation Sans"; naming that face saves ranking all the others.
    QFont gridFont(FirstInstalledFamily({"Arial", "Liberation Sans"}));
    gridFont.setPixelSize(12);
    gridFont.setBold(true);
    setFont(gridFont);

    // The title row gets the data row height, and a right release on it goes to the same handler
    // as one on the rows.
    setHorizontalHeader(new TitleRowHeader(
        *this, kRowHeight, [this](const QPoint& pos) { DrawGrid1MouseUp(Qt::RightButton, pos); }));
    verticalHeader()->hide();
    // The hidden vertical header still supplies the row heights; a zero minimum lets the fixed 30
    // px size apply as given.
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    setShowGrid(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    verticalScrollBar()->setTracking(true);
    horizontalScrollBar()->setTracking(true);
    // Right-button events must reach the mouse handlers, not open a menu.
    setContextMenuPolicy(Qt::PreventContextMenu);
    viewport()->setContextMenuPolicy(Qt::PreventContextMenu);

    // Created without a parent and then parented to the view, so it is deleted with the view.
    auto* delegate = new SlotCellDelegate(*this);
    delegate->setParent(this);
    setItemDelegate(delegate);
    // 31 data rows plus the title row make the 32 rows gridRowCount reports before the first
    // resetRowCount.
    model_ = new SlotTableModel(kInitialGridRows - 1, this);
    setModel(model_);
    for (int col = 0; col < 3; ++col)
        setColumnWidth(col, kColumnWidths[col]);

    const int rows = model_->rowCount();
    if (rows > 0)
        setCurrentIndex(model_->index(std::clamp(state_.currentRow, 1, rows) - 1, 0));
}

void SlotGridView::resetRowCount() {
    model_->setDataRows(dataRowsFor(state_.ranges));
    const int rows = model_->rowCount();
    if (rows == 0)
        return;
    // With 26 rows and currentRow 30, grid row 26 (model row 25) becomes current; the current
    // column is kept when there is one.
    const int row = std::clamp(state_.currentRow, 1, rows);
    const QModelIndex current = currentIndex();
    if (!current.isValid() || current.row() != row - 1)
        setCurrentIndex(model_->index(row - 1, current.isValid() ? current.column() : 0));
    // Written back so the state holds the clamped row even when the current index did not have to
    // move.
    state_.currentRow = row;
}

int SlotGridView::gridRowCount() const {
    return model_->rowCount() + 1;
}

void SlotGridView::fitMiddleColumn() {
    // A changed row count shows or hides the vertical scroll bar only once
    // the pending layout has run, and the client width depends on it.
    executeDelayedItemsLayout();
    // Delivers meta-calls already queued for this view, so geometry updates posted by the layout
    // take effect before the viewport width is read.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    setColumnWidth(1, MiddleColumnWidth(viewport()->width(), columnWidth(0), columnWidth(2)));
}

void SlotGridView::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    keepTopRowWhole();
}

void SlotGridView::updateGeometries() {
    QTableView::updateGeometries();
    keepTopRowWhole();
}

void SlotGridView::keepTopRowWhole() {
    // In per-item scroll mode the scroll bar's value is the index of the top model row.
    const int topRow = verticalScrollBar()->value();
    if (!model_ || topRow >= model_->rowCount())
        return;
    // sectionPosition gives that row's top in pixels; using it as the header offset makes the
    // viewport start exactly at the row's top edge.
    const int wholeRowOffset = verticalHeader()->sectionPosition(topRow);
    if (verticalHeader()->offset() == wholeRowOffset)
        return;
    verticalHeader()->setOffset(wholeRowOffset);
    viewport()->update();
}

void SlotGridView::repaintNow() {
    viewport()->repaint();
}

bool SlotGridView::isGridRowSelected(int row) const {
    return row > 0 && selectionModel() && selectionModel()->isRowSelected(row - 1, QModelIndex());
}

QSize SlotGridView::cellSize(int col) const {
    return {columnWidth(col), verticalHeader()->defaultSectionSize()};
}

void SlotGridView::DrawGrid1DrawCell(QPainter& painter, int col, int row, const QRect& rect) const {
    const QPalette& pal = palette();
    QColor background = pal.color(QPalette::Active, QPalette::Base);
    QColor textColour = pal.color(QPalette::Active, QPalette::WindowText);
    // Title cells use the button face and selected rows the highlight; isGridRowSelected is false
    // for row 0.
    if (row == 0) {
        background = pal.color(QPalette::Active, QPalette::Button);
        textColour = pal.color(QPalette::Active, QPalette::ButtonText);
    } else if (isGridRowSelected(row)) {
        background = pal.color(QPalette::Active, QPalette::Highlight);
        textColour = pal.color(QPalette::Active, QPalette::HighlightedText);
    }

    painter.save();
    // The intersected clip keeps text drawn with TextDontClip, and the bar, inside this cell.
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.fillRect(rect, background);
    painter.setFont(font());
    painter.setPen(textColour);

    const QFontMetrics metrics(font());
    const auto textWidth = [&metrics](const std::string& text) {
        return metrics.horizontalAdvance(QString::fromStdString(text));
    };
    // The title row and rows outside the table get an empty record, so GridCellGeometry always
    // receives one.
    static const SlotRecord kNoRecord{};
    const SlotRecord& entry =
        row > 0 && row < kSlotTableSize ? state_.table[static_cast<size_t>(row)] : kNoRecord;
    const CellDrawing drawing =
        GridCellGeometry(col, row, toGridRect(rect), metrics.height(), textWidth, entry,
                         state_.ranges, QLocale().decimalPoint().toStdString());

    if (drawing.icon)
        painter.drawPixmap(drawing.icon->x, drawing.icon->y, icons_.picture(drawing.icon->index));
    for (const GridText& text : drawing.texts) {
        const QString qtext = QString::fromStdString(text.text);
        const QRect box(text.x, text.y, metrics.horizontalAdvance(qtext), metrics.height());
        // Each text sits on its own box of the cell background, covering whatever was painted
        // under it.
        painter.fillRect(box, background);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                         qtext);
    }
    if (drawing.bar) {
        // Painted in order, each over the one before: black outer, white inner, then the red or
        // blue fill.
        fill(painter, drawing.bar->outer, Qt::black);
        fill(painter, drawing.bar->inner, Qt::white);
        fill(painter, drawing.bar->fill,
             drawing.bar->colour == BarColour::Red ? QColor(255, 0, 0) : QColor(0, 0, 255));
    }
    painter.restore();
}

// Only the left button and the keyboard move the selection: the menu applies
// to the row selected before the right click, wherever the pointer is.
void SlotGridView::mousePressEvent(QMouseEvent* event) {
    // Accepted and not passed on, so QTableView does not move the current row or the selection.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void SlotGridView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

void SlotGridView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        // The global position lets the menu open at the pointer; the title row sends its right
        // releases to the same handler.
        DrawGrid1MouseUp(Qt::RightButton, event->globalPosition().toPoint());
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

void SlotGridView::DrawGrid1MouseUp(Qt::MouseButton button, const QPoint& globalPos) {
    if (button == Qt::RightButton && state_.slotMenuEnabled)
        emit contextMenuWanted(globalPos);
}

void SlotGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // Only a valid index updates the state; the grid row is the model row plus one.
    if (current.isValid())
        state_.currentRow = current.row() + 1;
}
