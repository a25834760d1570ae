#include "workstation/pages/list_columns.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QTableView>

#include <algorithm>

#include "analysis/operational_lists.h"
#include "qtui/text_conversion.h"

namespace kovl {
namespace {

constexpr int kIconSize = 16;
// A cell's text margins and the grid line, as the lists' style draws them, with some air.
constexpr int kCellPadding = 18;

// The widest texts a column can hold: the numbered timestamp with a five-digit sequence
// number, a load of up to 255 %, a tonnage (the largest crane capacity times 255 %).
const QString kCaptionSample = QStringLiteral("00000 / 00.00.0000 00:00");
const QString kPercentSample = QStringLiteral("000%");
const QString kTonnageSample = QStringLiteral("00\u00A0000,0т");

// Each column as wide as the wider of its caption and its widest text; the first one also
// holds the row marks. The last column stretches over what is left.
void SizeColumnsFor(QTableView& list, const QStringList& samples) {
    const QFontMetrics cells = list.fontMetrics();
    const QFontMetrics captions = list.horizontalHeader()->fontMetrics();
    QAbstractItemModel* model = list.model();
    for (int column = 0; model && column < model->columnCount() - 1; ++column) {
        const QString caption = model->headerData(column, Qt::Horizontal).toString();
        const QString& sample = samples.at(std::min<qsizetype>(column, samples.size() - 1));
        int width = std::max(captions.horizontalAdvance(caption), cells.horizontalAdvance(sample));
        if (column == 0)
            width += RowMarksSize().width() + 6;
        list.setColumnWidth(column, width + kCellPadding);
    }
    list.horizontalHeader()->setStretchLastSection(true);
}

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

QSize RowMarksSize() {
    return {2 * kIconSize + 2, kIconSize};
}

const QIcon& RowMarks::Decoration(int image, bool hasOperation) const {
    if (!ready_) {
        for (int i = 0; i < 3; ++i) {
            icons_[static_cast<std::size_t>(2 * i)] = Compose(i, false);
            icons_[static_cast<std::size_t>(2 * i + 1)] = Compose(i, true);
        }
        ready_ = true;
    }
    const int i = (image == kWarningImage || image == kServiceImage) ? image : kNoImage;
    return icons_[static_cast<std::size_t>(2 * i + (hasOperation ? 1 : 0))];
}

void OperationalColumns::SizeColumns(QTableView& list) {
    SizeColumnsFor(list, {kCaptionSample, kPercentSample});
}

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
            return marks_.Decoration(row.image, row.hasOperation);
        return {};
    case HasOperationRole:
        return row.hasOperation;
    case RowImageRole:
        return row.image;
    default:
        return {};
    }
}

QStringList PeriodColumns::Captions() {
    QStringList captions{QStringLiteral("Дата и время")};
    for (const std::string_view name : kPeriodColumns)
        captions << Q(name);
    captions << QStringLiteral("Состояние");
    return captions;
}

void PeriodColumns::SizeColumns(QTableView& list) {
    SizeColumnsFor(list, {kCaptionSample, kTonnageSample});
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
        if (column == Caption)
            return marks_.Decoration(row.image, row.hasOperation);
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
