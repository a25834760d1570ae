#pragma once
// The recorder image as a hexadecimal dump, sixteen bytes a row. The model is a view over the
// image itself: cell texts and colours are made when a cell is painted, and only the cells
// the operator has edited are kept, until they are taken to be written into the image.

#include <QAbstractTableModel>
#include <QString>

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "analysis/session.h"
#include "model/recorder_image.h"

namespace kovl {

class ImageGridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    // Row 0 and column 0 carry the column and address captions, as cells of the grid.
    static constexpr int kColumnCount = 17;

    explicit ImageGridModel(std::function<const RecorderImage&()> image, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Shows the image as it is now; pending edits are dropped.
    void Refill();
    // Pages firstPage .. firstPage + pageCount - 1 of the image changed: a new reading (every
    // page) fills the grid, a part of an image on show repaints its rows, edits pending
    // elsewhere stay.
    void ShowPages(int firstPage, int pageCount);
    bool hasData() const { return hasData_; }

    void SetEditing(bool on);
    bool editing() const { return editing_; }
    // Leaves editing and hands over every edited cell, read back as a byte, in runs of
    // neighbouring cells; nothing without an image on show. The grid is refilled: it shows the
    // image again, and the runs once they are written there.
    std::vector<ImageEdit> TakeEdits();
    std::size_t pendingEdits() const { return edits_.size(); }

    // Image offset shown by a data cell; false for the caption cells and the blank row.
    bool OffsetOf(const QModelIndex& index, std::size_t& offset) const;

  private:
    QString CellText(std::size_t offset) const;

    std::function<const RecorderImage&()> image_;
    bool hasData_ = false;
    bool editing_ = false;
    std::map<std::size_t, std::string> edits_; // by image offset
};

// Grid row for the text of the address field.
int JumpRowForAddress(const QString& text);

} // namespace kovl
