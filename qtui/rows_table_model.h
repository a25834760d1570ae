#pragma once
// A read-only table over rows its owner keeps: the column captions are fixed, the cells are read
// from the owner's rows when a view asks for them, so a list of thousands of rows costs no item
// per row or cell. The owner replaces the rows with Show() and empties the table with Clear().

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace kovl {

class RowsTableModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    // One cell of one row for one role; an invalid QVariant for the roles it does not answer.
    using CellReader = std::function<QVariant(std::size_t row, int column, int role)>;

    explicit RowsTableModel(QStringList columnCaptions, QObject* parent = nullptr);

    // Shows `rowCount` rows read through `reader` until the next Show or Clear: whatever the
    // reader reads must stay in place until then.
    void Show(std::size_t rowCount, CellReader reader);
    void Clear();

    // The rows of a vector, read through `cell(row, column, role)`. A row the vector no longer
    // holds reads as empty, so a vector replaced before the next Show cannot be read past its end.
    template <class Row, class Cell> void ShowRows(const std::vector<Row>& rows, Cell cell) {
        Show(rows.size(), [&rows, cell = std::move(cell)](std::size_t row, int column, int role) {
            return row < rows.size() ? cell(rows[row], column, role) : QVariant();
        });
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    QStringList captions_;
    int rows_ = 0;
    CellReader reader_;
};

} // namespace kovl
