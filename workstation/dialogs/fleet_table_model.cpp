/*
 * Holds the fleet rows in two parallel vectors, the data and the finished cell texts, both in the
 * order FleetRowBefore defines. Insert puts a row into both at the same index, so one row number
 * serves for texts, colours and sort keys in data(). The texts are formatted once on arrival, and
 * the view's repeated calls are answered from the stored strings.
 */
#include "workstation/dialogs/fleet_table_model.h"

#include <QColor>

#include <algorithm>
#include <limits>

#include "analysis/resource.h"
#include "qtui/text_conversion.h"
#include "reports/fleet_table.h"
#include "workstation/pages/resource_page.h"

namespace kovl {
namespace {

// Infinity exceeds every finite figure, so unknowns end an ascending sort and lead a descending
// one.
constexpr double kUnknown = std::numeric_limits<double>::infinity();

// The number a column holds, for sorting; nothing for the text columns.
std::optional<double> NumberOf(const FleetRow& row, int column) {
    // The numeric columns are 6, 7, 8, 10, 11 and 13. This condition, the switch below and the
    // alignment in data() all spell out that set and have to change together.
    if (row.error)
        return column >= 6 && column <= 13 && column != 9 && column != 12
                   ? std::optional<double>(kUnknown)
                   : std::nullopt;
    switch (column) {
    case 6:
        return row.cycles;
    case 7:
        return row.limiterTrips;
    case 8:
        return row.totalLoad;
    case 10:
        return row.craneUsedPercent.value_or(kUnknown);
    case 11:
        return row.craneYearsLeft.value_or(kUnknown);
    case 13:
        return row.worstUsedPercent.value_or(kUnknown);
    default:
        return std::nullopt;
    }
}

} // namespace

FleetTableModel::FleetTableModel(LocaleFormat locale, QObject* parent)
    : QAbstractTableModel(parent), locale_(std::move(locale)) {}

void FleetTableModel::Insert(FleetRow row) {
    // Needs rows_ sorted already, which holds because rows enter only here. A row that ties with
    // others goes behind them, in order of arrival.
    const auto at = std::upper_bound(rows_.begin(), rows_.end(), row, FleetRowBefore);
    const auto index = static_cast<int>(at - rows_.begin());
    std::array<QString, kColumnCount> texts;
    // Made before row is moved from below.
    const auto cells = FleetCellTexts(row, locale_);
    for (std::size_t c = 0; c < cells.size(); ++c)
        texts[c] = Q(cells[c]);
    beginInsertRows({}, index, index);
    rows_.insert(at, std::move(row));
    // The iterator at belongs to rows_, so the same place is found here by index. Both vectors
    // must grow before endInsertRows, when the view may ask for the new row.
    texts_.insert(texts_.begin() + index, std::move(texts));
    endInsertRows();
}

void FleetTableModel::Clear() {
    beginResetModel();
    rows_.clear();
    texts_.clear();
    endResetModel();
}

int FleetTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int FleetTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant FleetTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumnCount)
        return {};
    const auto r = static_cast<std::size_t>(index.row());
    const int column = index.column();
    const QString& text = texts_[r][static_cast<std::size_t>(column)];
    switch (role) {
    case Qt::DisplayRole:
        return text;
    case Qt::ToolTipRole:
        // A refused file says why on every cell of its row.
        if (rows_[r].error)
            return texts_[r][kColumnCount - 1];
        return text.isEmpty() ? QVariant() : QVariant(text);
    case Qt::ForegroundRole:
        return rows_[r].error ? QVariant(QColor(0xb0, 0x20, 0x20)) : QVariant();
    case SortRole:
        // Within one column each row gives the same type, a double or a text, refused files
        // included; the proxy's comparison relies on that.
        if (const std::optional<double> number = NumberOf(rows_[r], column))
            return *number;
        return text;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column >= 6 && column <= 13 && column != 9 && column != 12
                                       ? Qt::AlignRight | Qt::AlignVCenter
                                       : Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // The colour is made translucent, 90 of 255, so that the cell text stays readable on it.
        if (column == 14 && !rows_[r].error) {
            QColor colour = ResourcePage::StateColor(rows_[r].state);
            colour.setAlpha(90);
            return colour;
        }
        return {};
    default:
        return {};
    }
}

QVariant FleetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount)
        return {};
    const QString caption = Q(kFleetColumnCaptions[static_cast<std::size_t>(section)]);
    if (role == Qt::ToolTipRole)
        return caption;
    if (role != Qt::DisplayRole)
        return {};
    // Long captions on two lines, so the columns can stay as narrow as their numbers.
    QString shown = caption;
    // Up to 12 characters stay on one line. A longer caption breaks at the space nearest its
    // middle, the earlier one on a tie: with 21 characters and spaces at 7 and 15 the middle is
    // 10, the distances are 3 and 5, and the break falls at 7. Without a space it stays whole.
    if (shown.size() > 12) {
        const qsizetype middle = shown.size() / 2;
        qsizetype best = -1;
        for (qsizetype i = 0; i < shown.size(); ++i)
            if (shown[i] == QLatin1Char(' ') &&
                (best < 0 || qAbs(i - middle) < qAbs(best - middle)))
                best = i;
        if (best > 0)
            shown[best] = QLatin1Char('\n');
    }
    return shown;
}

} // namespace kovl
