/*
 * Table model of three columns that holds only a row count; its items are enabled and selectable
 * but carry no data.
 */
#include "grid/SlotTableModel.h"

SlotTableModel::SlotTableModel(int dataRows, QObject* parent)
    : QAbstractTableModel(parent), rows_(dataRows < 0 ? 0 : dataRows) {}

// Rows change only at the end: going from 31 to 26 rows removes model rows 26..30, and a negative
// count becomes 0.
void SlotTableModel::setDataRows(int rows) {
    if (rows < 0)
        rows = 0;
    if (rows > rows_) {
        beginInsertRows(QModelIndex(), rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    } else if (rows < rows_) {
        beginRemoveRows(QModelIndex(), rows, rows_ - 1);
        rows_ = rows;
        endRemoveRows();
    }
}

int SlotTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int SlotTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant SlotTableModel::data(const QModelIndex&, int) const {
    return {};
}

Qt::ItemFlags SlotTableModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
