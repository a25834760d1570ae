#include "workstation/pages/list_columns.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include "analysis/operational_lists.h"
#include "qtui/text_conversion.h"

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
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    if (hasOperation)
        painter.drawPixmap(0, 0, StandardPixmap(QStyle::SP_DialogApplyButton));
    if (image == kWarningImage)
        painter.drawPixmap(kIconSize + 2, 0, StandardPixmap(QStyle::SP_MessageBoxWarning));
    else if (image == kServiceImage)
        painter.drawPixmap(kIconSize + 2, 0, StandardPixmap(QStyle::SP_MessageBoxInformation));
    painter.end();
    return QIcon(pixmap);
}

} // namespace

QStringList OperationalColumns::Captions() {
    QStringList captions{QStringLiteral("Дата и время")};
    for (const std::string_view name : kOperationalColumns)
        captions << Q(name);
    return captions;
}

QVariant OperationalColumns::Cell(const OperationalRow& row, int column, int role) const {
    if (column < 0 || column >= kColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        if (column == 0)
            return Q(row.caption);
        return Q(row.cells[static_cast<std::size_t>(column - 1)]);
    case Qt::DecorationRole:
        if (column == 0)
            return Decoration(row.image, row.hasOperation);
        return {};
    case HasOperationRole:
        return row.hasOperation;
    case RowImageRole:
        return row.image;
    default:
        return {};
    }
}

const QIcon& OperationalColumns::Decoration(int image, bool hasOperation) const {
    if (!iconsReady_) {
        for (int i = 0; i < 3; ++i) {
            icons_[static_cast<std::size_t>(2 * i)] = Compose(i, false);
            icons_[static_cast<std::size_t>(2 * i + 1)] = Compose(i, true);
        }
        iconsReady_ = true;
    }
    const int i = (image == kWarningImage || image == kServiceImage) ? image : kNoImage;
    return icons_[static_cast<std::size_t>(2 * i + (hasOperation ? 1 : 0))];
}

QStringList PeriodColumns::Captions() {
    QStringList captions{QStringLiteral("Дата и время")};
    for (const std::string_view name : kPeriodColumns)
        captions << Q(name);
    captions << QStringLiteral("Состояние");
    return captions;
}

PeriodColumns::PeriodColumns() {
    QStyle* style = QApplication::style();
    images_[1] = style->standardIcon(QStyle::SP_MessageBoxWarning);
    images_[2] = style->standardIcon(QStyle::SP_MessageBoxInformation);
}

QVariant PeriodColumns::Cell(const PeriodRow& row, int column, int role) const {
    if (column < 0 || column >= ColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        if (column == Caption)
            return Q(row.caption);
        if (column == State)
            return Q(row.state);
        return Q(row.cells[static_cast<std::size_t>(column - Winch1)]);
    case Qt::DecorationRole:
        if (column == Caption && row.image > 0 && row.image < static_cast<int>(images_.size()))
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

} // namespace kovl
