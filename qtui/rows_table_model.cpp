/*
 * Adapts the owner's rows to Qt's table interface without storing a cell. Show keeps the row count
 * and the reader inside a model reset, which makes attached views drop their old indexes and ask
 * again; data then calls the reader for each request.
 */
#include "qtui/rows_table_model.h"

#include <climits>

namespace kovl {

RowsTableModel::RowsTableModel(QStringList columnCaptions, QObject* parent)
    : QAbstractTableModel(parent), captions_(std::move(columnCaptions)) {}

void RowsTableModel::Show(std::size_t rowCount, CellReader reader) {
    beginResetModel();
    // A view addresses rows with int; rows beyond that could never be shown anyway.
    rows_ = rowCount > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(rowCount);
    reader_ = std::move(reader);
    // data calls reader_ without testing it, so a missing reader must go with zero rows:
    // checkIndex then refuses every index.
    if (!reader_)
        rows_ = 0;
    endResetModel();
}

void RowsTableModel::Clear() {
    Show(0, nullptr);
}

int RowsTableModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : rows_;
}

int RowsTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(captions_.size());
}

QVariant RowsTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return reader_(static_cast<std::size_t>(index.row()), index.column(), role);
}

QVariant RowsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return section >= 0 && section < captions_.size() ? QVariant(captions_.at(section))
                                                          : QVariant();
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace kovl
