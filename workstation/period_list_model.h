#pragma once
// The rows of the period list for a view: the texts come ready made from PeriodView, the model
// only hands them out, so a list of thousands of cycles costs no widget per row.

#include <QAbstractTableModel>
#include <QIcon>

#include <array>
#include <vector>

#include "analysis/period_view.h"

namespace kovl {

class PeriodListModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    enum Column { Caption = 0, Winch1, Winch2, Winch3, Winch4, Crane, State, ColumnCount };
    enum Role {
        HasOperationRole = Qt::UserRole + 1, // bool: the operation log holds this cycle
        RowImageRole,                        // int: 0 none, 1 warning, 2 service
    };

    explicit PeriodListModel(QObject* parent = nullptr);

    // `rows` is not owned and must stay unchanged until the next Reset; nullptr shows nothing.
    void Reset(const std::vector<PeriodRow>* rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    const std::vector<PeriodRow>* rows_ = nullptr;
    std::array<QIcon, 3> images_; // indexed by PeriodRow::image
};

} // namespace kovl
