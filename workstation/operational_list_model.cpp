/*
 * Presents decoded rows to Qt views through a borrowed pointer to their vector. A view's request
 * goes to data, which looks the row up through Row and converts its text on the spot, or picks one
 * of six cached icons. Reset must follow whenever the vector is replaced or changes its length,
 * because views keep the old row count until then.
 */
#include "workstation/operational_list_model.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include "analysis/operational_lists.h"

namespace kovl {
namespace {

constexpr int kIconSize = 16;

QPixmap StandardPixmap(QStyle::StandardPixmap which) {
    return QApplication::style()->standardIcon(which).pixmap(kIconSize, kIconSize);
}

// The state mark sits left of the row image, as two slots of one decoration, so rows with and
// without either mark keep their captions aligned.
QIcon Compose(int image, bool hasOperation) {
    QPixmap pixmap(2 * kIconSize + 2, kIconSize);
    // A new pixmap has undefined content, so a slot that gets no mark must be cleared explicitly.
    // The pixmap is 34 wide: the state mark starts at 0 and the row image at 18.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    if (hasOperation)
        painter.drawPixmap(0, 0, StandardPixmap(QStyle::SP_DialogApplyButton));
    if (image == kWarningImage)
        painter.drawPixmap(kIconSize + 2, 0, StandardPixmap(QStyle::SP_MessageBoxWarning));
    else if (image == kServiceImage)
        painter.drawPixmap(kIconSize + 2, 0, StandardPixmap(QStyle::SP_MessageBoxInformation));
    // Painting has to end before the pixmap is handed to the icon.
    painter.end();
    return QIcon(pixmap);
}

} // namespace

OperationalListModel::OperationalListModel(QObject* parent) : QAbstractTableModel(parent) {}

void OperationalListModel::Reset(const std::vector<OperationalRow>* rows) {
    // The pointer changes between the begin and end calls, so views drop their indexes to the old
    // rows before they ask for new ones.
    beginResetModel();
    rows_ = rows;
    endResetModel();
}

const OperationalRow* OperationalListModel::Row(int row) const {
    // The null and negative checks come first, since the cast would turn a negative row into a
    // huge index.
    if (rows_ == nullptr || row < 0 || static_cast<std::size_t>(row) >= rows_->size())
        return nullptr;
    return &(*rows_)[static_cast<std::size_t>(row)];
}

int OperationalListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent means children of a cell, and a table has none.
    if (parent.isValid() || rows_ == nullptr)
        return 0;
    return static_cast<int>(rows_->size());
}

int OperationalListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant OperationalListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() < 0 || index.column() >= kColumnCount)
        return {};
    // The rows may have been replaced by a decoding that has not reset us yet.
    const OperationalRow* row = Row(index.row());
    if (row == nullptr)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == 0)
            return QString::fromStdString(row->caption);
        // Column 0 is the caption, so columns 1 to 10 read cells 0 to 9.
        return QString::fromStdString(row->cells[static_cast<std::size_t>(index.column() - 1)]);
    case Qt::DecorationRole:
        if (index.column() == 0)
            return Decoration(row->image, row->hasOperation);
        return {};
    case HasOperationRole:
        return row->hasOperation;
    case ImageRole:
        return row->image;
    default:
        return {};
    }
}

QVariant OperationalListModel::headerData(int section, Qt::Orientation orientation,
                                          int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == 0)
        return QStringLiteral("Дата и время");
    const std::string_view name = kOperationalColumns[static_cast<std::size_t>(section - 1)];
    // A string_view need not end in a zero byte, so its length is passed along.
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

const QIcon& OperationalListModel::Decoration(int image, bool hasOperation) const {
    // Filled on first use from a const method, hence the mutable members. Pixmaps and the style
    // also need a running QApplication, which constructing the model does not.
    if (!iconsReady_) {
        for (int i = 0; i < 3; ++i) {
            icons_[static_cast<std::size_t>(2 * i)] = Compose(i, false);
            icons_[static_cast<std::size_t>(2 * i + 1)] = Compose(i, true);
        }
        iconsReady_ = true;
    }
    // An unknown image value falls back to no image, which keeps the index within 0 to 5. Image 2
    // with an operation gives 2 * 2 + 1 = 5.
    const int i = (image == kWarningImage || image == kServiceImage) ? image : kNoImage;
    return icons_[static_cast<std::size_t>(2 * i + (hasOperation ? 1 : 0))];
}

} // namespace kovl
