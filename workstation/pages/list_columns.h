#pragma once
// The columns of the record lists shown in a RowsTableModel: the last cycles and trips
// (lvLast, lvStop) and the cycles of a period (lvLasts). Texts come ready made from the
// analysis rows; these classes only say which text goes in which column.

#include <QIcon>
#include <QStringList>
#include <QVariant>

#include <array>

#include "analysis/period_view.h"
#include "analysis/results.h"

namespace kovl {

// Roles both lists answer on every cell of a row.
enum ListRole {
    HasOperationRole = Qt::UserRole + 1, // bool: the operation log holds this row's operation
    RowImageRole,                        // int: 0 none, 1 warning, 2 service state
};

// lvLast and lvStop: the caption, then the ten cells of the row.
class OperationalColumns {
  public:
    static constexpr int kColumnCount = 11;
    static QStringList Captions();

    QVariant Cell(const OperationalRow& row, int column, int role) const;

  private:
    const QIcon& Decoration(int image, bool hasOperation) const;

    // Painted once on first use: image (3) x state mark (2).
    mutable std::array<QIcon, 6> icons_;
    mutable bool iconsReady_ = false;
};

// lvLasts: caption, four winches, the crane, the state.
class PeriodColumns {
  public:
    enum Column { Caption = 0, Winch1, Winch2, Winch3, Winch4, Crane, State, ColumnCount };
    static QStringList Captions();

    PeriodColumns();
    QVariant Cell(const PeriodRow& row, int column, int role) const;

  private:
    std::array<QIcon, 3> images_; // indexed by PeriodRow::image
};

} // namespace kovl
