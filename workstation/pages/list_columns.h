#pragma once
// The columns of the record lists shown in a RowsTableModel: the last cycles and trips
// (lvLast, lvStop) and the cycles of a period (lvLasts). Texts come ready made from the
// analysis rows; these classes only say which text goes in which column, how wide each column
// is (from the font, for the widest text it can ever hold: the lists have thousands of rows and
// are never measured row by row) and which marks a row carries: the state mark (the operation
// log holds the row's operation, so the row opens the viewer) and the warning or service image.

#include <QIcon>
#include <QStringList>
#include <QVariant>

#include <array>

class QTableView;

#include "analysis/period_view.h"
#include "analysis/results.h"

namespace kovl {

// Roles both lists answer on every cell of a row.
enum ListRole {
    HasOperationRole = Qt::UserRole + 1, // bool: the operation log holds this row's operation
    RowImageRole,                        // int: 0 none, 1 warning, 2 service state
};

// The size of the two marks side by side, for the lists' icon size.
QSize RowMarksSize();

// The state mark and the row image of a row, drawn side by side as one decoration.
class RowMarks {
  public:
    const QIcon& Decoration(int image, bool hasOperation) const;

  private:
    // Painted once on first use: image (3) x state mark (2).
    mutable std::array<QIcon, 6> icons_;
    mutable bool ready_ = false;
};

// lvLast and lvStop: the caption, then the ten cells of the row.
class OperationalColumns {
  public:
    static constexpr int kColumnCount = 11;
    static QStringList Captions();
    // Widths for a list showing these columns in its font; the state column takes the rest.
    static void SizeColumns(QTableView& list);

    QVariant Cell(const OperationalRow& row, int column, int role) const;

  private:
    RowMarks marks_;
};

// lvLasts: caption, four winches, the crane, the state.
class PeriodColumns {
  public:
    enum Column { Caption = 0, Winch1, Winch2, Winch3, Winch4, Crane, State, ColumnCount };
    static QStringList Captions();

    static void SizeColumns(QTableView& list);

    QVariant Cell(const PeriodRow& row, int column, int role) const;

  private:
    RowMarks marks_;
};

} // namespace kovl
