#pragma once
// The rows of the fleet summary for a table view. Rows arrive one by one while the recordings
// are read and each is inserted where the summary's order puts it (years left, unknown last,
// refused files last), so the table is in that order while it fills. For sorting by a column,
// SortRole gives numbers as numbers (an unknown after every number) and texts as texts.

#include <QAbstractTableModel>
#include <QStringList>

#include <array>
#include <vector>

#include "analysis/fleet.h"
#include "analysis/format.h"

namespace kovl {

class FleetTableModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    static constexpr int SortRole = Qt::UserRole + 1;
    static constexpr int kColumnCount = 16;

    explicit FleetTableModel(LocaleFormat locale, QObject* parent = nullptr);

    void Insert(FleetRow row);
    void Clear();
    const std::vector<FleetRow>& rows() const { return rows_; }
    const FleetRow& row(int index) const { return rows_.at(static_cast<std::size_t>(index)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    LocaleFormat locale_;
    std::vector<FleetRow> rows_;
    std::vector<std::array<QString, kColumnCount>> texts_; // formatted once, per row
};

} // namespace kovl
