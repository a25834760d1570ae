/*
 * Presents a borrowed vector of PeriodRow as a flat, read-only table with a caption, a state and
 * winch columns. Reset points the model at the rows, and the views then read them through data(),
 * so the vector must stay alive and unchanged until the next Reset.
 */
#include "workstation/period_list_model.h"
#include "workstation/text_conversion.h"

#include <QApplication>
#include <QStyle>

namespace kovl {
PeriodListModel::PeriodListModel(QObject* parent) : QAbstractTableModel(parent) {
    // The icons come from the application's style, so a QApplication must exist before the model
    // is created.
    QStyle* style = QApplication::style();
    images_[1] = style->standardIcon(QStyle::SP_MessageBoxWarning);
    images_[2] = style->standardIcon(QStyle::SP_MessageBoxInformation);
}

void PeriodListModel::Reset(const std::vector<PeriodRow>* rows) {
    // The pointer changes between the two calls so that views drop their old indexes. A null
    // pointer gives a table of no rows.
    beginResetModel();
    rows_ = rows;
    endResetModel();
}

int PeriodListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || rows_ == nullptr)
        return 0;
    return static_cast<int>(rows_->size());
}

int PeriodListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PeriodListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        rows_ == nullptr)
        return {};
    const PeriodRow& row = (*rows_)[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        if (index.column() == Caption)
            return Q(row.caption);
        if (index.column() == State)
            return Q(row.state);
        // The remaining columns are winches, counted from Winch1: that column reads cells[0], the
        // next cells[1].
        return Q(row.cells[static_cast<std::size_t>(index.column() - Winch1)]);
    case Qt::DecorationRole:
        // Image 0 and numbers outside images_ give no icon.
        if (index.column() == Caption && row.image > 0 &&
            row.image < static_cast<int>(images_.size()))
            return images_[static_cast<std::size_t>(row.image)];
        return {};
    case HasOperationRole:
        return row.hasOperation;
    case RowImageRole:
        return row.image;
    default:
        return {};
    }
}

QVariant PeriodListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= ColumnCount)
        return {};
    if (section == Caption)
        return QStringLiteral("Дата и время");
    if (section == State)
        return QStringLiteral("Состояние");
    const std::string_view name = kPeriodColumns[static_cast<std::size_t>(section - Winch1)];
    // A string_view need not end in a zero byte, so the length is passed along.
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace kovl
