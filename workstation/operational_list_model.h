#pragma once
// Table model over the rows of the cycle or stop list as the decoding left them. Texts are
// taken from the rows at display time; nothing is copied per cell.

#include <QAbstractTableModel>
#include <QIcon>

#include <array>
#include <vector>

#include "analysis/results.h"

namespace kovl {

class OperationalListModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    enum Role {
        HasOperationRole = Qt::UserRole + 1, // bool: the operation log holds this row's operation
        ImageRole,                           // int: 0 none, 1 warning, 2 service state
    };
    static constexpr int kColumnCount = 11;

    explicit OperationalListModel(QObject* parent = nullptr);

    // `rows` (not owned) must stay alive until the next Reset; nullptr empties the model.
    void Reset(const std::vector<OperationalRow>* rows);
    const OperationalRow* Row(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    const QIcon& Decoration(int image, bool hasOperation) const;

    const std::vector<OperationalRow>* rows_ = nullptr;
    // Painted once on first use: image (3) x state mark (2).
    mutable std::array<QIcon, 6> icons_;
    mutable bool iconsReady_ = false;
};

} // namespace kovl
