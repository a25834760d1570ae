/*
 * Presents the image as table cells that are computed on request through the image callback. Typed
 * texts go into edits_, keyed by image offset, and hide the image's byte until TakeEdits turns
 * them into byte runs or Refill drops them. Row 0 and column 0 hold captions, so each conversion
 * between cells and offsets shifts by one. The first Refill puts an image on show; before that
 * there is only a blank row.
 */
#include "workstation/pages/image_grid_model.h"

#include "qtui/text_conversion.h"
#include "workstation/pages/image_regions.h"

#include <QBrush>
#include <QColor>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <climits>

namespace kovl {

namespace {

constexpr std::size_t kBytesPerRow = kImageGridColumns;

// Upper case and padded with zeros: 0x1F0 with four digits gives "01F0".
QString Hex(std::size_t value, int digits) {
    return QStringLiteral("%1")
        .arg(static_cast<qulonglong>(value), digits, 16, QLatin1Char('0'))
        .toUpper();
}

QString ColumnCaption(int column) {
    // Column 0 is the corner and stays empty; column 16 gives "0F".
    return column >= 1 ? Hex(static_cast<std::size_t>(column - 1), 2) : QString();
}

} // namespace

ImageGridModel::ImageGridModel(std::function<const RecorderImage&()> image, QObject* parent)
    : QAbstractTableModel(parent), image_(std::move(image)) {}

int ImageGridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    if (!hasData_)
        return 2; // captions and one blank row
    // Rounded up, so that a partly filled last row still counts, plus one for the caption row.
    return static_cast<int>((kImageSize + kBytesPerRow - 1) / kBytesPerRow) + 1;
}

int ImageGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

bool ImageGridModel::OffsetOf(const QModelIndex& index, std::size_t& offset) const {
    if (!hasData_ || !index.isValid() || index.row() < 1 || index.column() < 1)
        return false;
    // With 16 bytes a row, row 3 and column 6 give 2 * 16 + 5 = 37, offset 0x25.
    const std::size_t at = static_cast<std::size_t>(index.row() - 1) * kBytesPerRow +
                           static_cast<std::size_t>(index.column() - 1);
    if (at >= kImageSize)
        return false;
    offset = at;
    return true;
}

QString ImageGridModel::CellText(std::size_t offset) const {
    // An edited cell shows the text exactly as typed; it is not parsed until TakeEdits.
    const auto edit = edits_.find(offset);
    if (edit != edits_.end())
        return Q(edit->second);
    return Hex(image_().bytes[offset], 2);
}

QVariant ImageGridModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const int row = index.row();
    const int column = index.column();
    const bool caption = row == 0 || column == 0;
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        if (row == 0)
            return ColumnCaption(column);
        if (!hasData_)
            return QString();
        if (column == 0)
            return Hex(static_cast<std::size_t>(row - 1) * kBytesPerRow, 4);
        std::size_t offset = 0;
        return OffsetOf(index, offset) ? CellText(offset) : QString();
    }
    if (role == Qt::BackgroundRole) {
        if (caption)
            return QGuiApplication::palette().brush(QPalette::Button);
        std::size_t offset = 0;
        if (!OffsetOf(index, offset))
            return {};
        // The erased-log grey follows what the cell shows, so an edit to "FF" shows it too.
        const auto edit = edits_.find(offset);
        const std::uint8_t shown = edit == edits_.end()   ? image_().bytes[offset]
                                   : edit->second == "FF" ? std::uint8_t{0xFF}
                                                          : std::uint8_t{0};
        const RegionColour colour = ImageCellColour(offset, shown);
        // An empty value leaves the cell with the view's own background.
        if (!colour.coloured)
            return {};
        return QBrush(QColor::fromRgb(static_cast<QRgb>(colour.rgb)));
    }
    return {};
}

QVariant ImageGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || section < 0)
        return {};
    if (orientation == Qt::Horizontal)
        return section < kColumnCount ? ColumnCaption(section) : QVariant();
    if (section >= rowCount())
        return {};
    // The row header repeats the address cell in column 0, so both show the same text.
    return data(index(section, 0), role);
}

Qt::ItemFlags ImageGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    std::size_t offset = 0;
    // Captions, the blank row and cells past the end of the image have no offset, so they never
    // become editable.
    if (editing_ && OffsetOf(index, offset))
        result |= Qt::ItemIsEditable;
    return result;
}

bool ImageGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    std::size_t offset = 0;
    if (role != Qt::EditRole || !editing_ || !OffsetOf(index, offset))
        return false;
    edits_[offset] = Utf8(value.toString());
    // The background is included because the colour depends on the text shown.
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole, Qt::BackgroundRole});
    return true;
}

void ImageGridModel::Refill() {
    // A full reset is needed, as the row count changes when the first image arrives. Attached
    // views reset too, and the page hides the caption row and column again on this signal.
    beginResetModel();
    hasData_ = true;
    edits_.clear();
    endResetModel();
}

void ImageGridModel::SetEditing(bool on) {
    editing_ = on;
}

void ImageGridModel::ShowPages(int firstPage, int pageCount) {
    // The full range counts as a new reading, so it also drops the pending edits.
    if (firstPage == 0 && pageCount == static_cast<int>(kPageCount)) {
        Refill();
        return;
    }
    if (!hasData_ || firstPage < 0 || pageCount <= 0 || firstPage >= static_cast<int>(kPageCount))
        return;
    constexpr int kRowsPerPage = static_cast<int>(kPageSize / kBytesPerRow);
    const int lastPage = std::min(firstPage + pageCount, static_cast<int>(kPageCount)) - 1;
    // The added 1 skips the caption row, so page p covers rows p * kRowsPerPage + 1 to (p + 1) *
    // kRowsPerPage. An edited cell in this range still shows its edit, since CellText looks there
    // first.
    emit dataChanged(index(firstPage * kRowsPerPage + 1, 1),
                     index((lastPage + 1) * kRowsPerPage, kColumnCount - 1),
                     {Qt::DisplayRole, Qt::EditRole, Qt::BackgroundRole});
}

std::vector<ImageEdit> ImageGridModel::TakeEdits() {
    editing_ = false;
    std::vector<ImageEdit> runs;
    // Without an image on show there is nothing to read back: the blank row is not image data.
    if (hasData_) {
        // Cells read back in order; an untouched cell would store the byte it shows, so only the
        // edited ones need writing.
        std::size_t next = 0;
        for (const auto& [offset, text] : edits_) {
            // The map is sorted by offset, so a gap starts a new run: edits at 0x10, 0x11 and 0x13
            // give one run of two bytes and one of a single byte. The page and the offset in it
            // describe a run's first byte; a page boundary does not split the run.
            if (runs.empty() || offset != next)
                runs.push_back({offset / kPageSize, offset % kPageSize, {}});
            runs.back().bytes.push_back(ParseHexCell(text));
            next = offset + 1;
        }
    }
    if (hasData_)
        Refill();
    else
        edits_.clear();
    return runs;
}

int JumpRowForAddress(const QString& text) {
    // Any character outside ASCII is "another character" and makes the address 0.
    const QByteArray utf8 = text.toUtf8();
    const std::size_t row = GridRowForAddress(
        ParseHexAddress(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()))));
    // Limited before the cast, because a huge address could give a row that does not fit an int;
    // JumpToRow then stops at the last row.
    return row > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(row);
}

} // namespace kovl
