/*
 * Puts the recorder image on screen as a table and carries the operator's byte edits back to the
 * session. The session's imageChanged signal drives the model; the legend swatches and the address
 * field both end in JumpToRow. Edits gather in the model while the switch is down; its release
 * takes them and emits imageEdited, which a connection made in the constructor hands to ApplyEdit.
 * The connections hold the session by reference, so it has to stay alive as long as the page.
 */
#include "workstation/pages/image_grid_page.h"

#include "workstation/pages/image_grid_model.h"
#include "workstation/pages/image_regions.h"

#include <QColor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "qtui/prompt.h"
#include "qtui/text_conversion.h"
#include "workstation/session_model.h"

namespace kovl {

namespace {

constexpr int kAddressColumnWidth = 60;
constexpr int kByteColumnWidth = 26;
constexpr QSize kSwatchSize(28, 16);

// `number` counts from 1 and goes into the object name, so the first legend entry becomes Shape1.
// Placing and wiring the button is left to the caller.
QPushButton* MakeSwatch(const LegendEntry& entry, int number, QWidget* parent) {
    auto* swatch = new QPushButton(parent);
    swatch->setObjectName(QStringLiteral("Shape%1").arg(number));
    swatch->setFlat(true);
    QPixmap pixmap(kSwatchSize);
    // The legend colour has no alpha byte; fromRgb ignores alpha and gives an opaque colour, so
    // the swatch does not come out transparent.
    pixmap.fill(QColor::fromRgb(static_cast<QRgb>(entry.rgb)));
    swatch->setIcon(QIcon(pixmap));
    swatch->setIconSize(kSwatchSize);
    swatch->setFixedSize(kSwatchSize + QSize(6, 6));
    swatch->setAccessibleName(Q(entry.caption).trimmed());
    return swatch;
}

} // namespace

ImageGridPage::ImageGridPage(SessionModel& session, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ImageGridPage"));
    model_ =
        new ImageGridModel([&session]() -> const RecorderImage& { return session.image(); }, this);
    connect(&session, &SessionModel::imageChanged, model_, &ImageGridModel::ShowPages);
    connect(this, &ImageGridPage::imageEdited, &session,
            [this, &session](const std::vector<ImageEdit>& edits) {
                // A refused edit is only reported: the model has by then handed over its pending
                // cells, so the operator has to type them again.
                if (const Outcome<PageRange> applied = session.ApplyEdit(edits); !applied)
                    ShowFailure(this, Q(applied.message()));
            });

    auto* group = new QGroupBox(QStringLiteral(" Прибор считывания информации "), this);
    auto* groupLayout = new QHBoxLayout(group);

    grid_ = new QTableView(group);
    grid_->setObjectName(QStringLiteral("sgRAM"));
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setWordWrap(false);
    grid_->setAccessibleName(QStringLiteral("Образ данных"));
    {
        QPalette palette = grid_->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
        palette.setColor(QPalette::Text, palette.color(QPalette::ToolTipText));
        grid_->setPalette(palette);
    }
    // The caption row and column are cells of the model; the header views show the same texts
    // and keep them in place while the bytes scroll.
    auto* columns = grid_->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Fixed);
    columns->setDefaultSectionSize(kByteColumnWidth);
    columns->setMinimumSectionSize(kByteColumnWidth);
    auto* rows = grid_->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(grid_->fontMetrics().height() + 4);
    rows->setFixedWidth(kAddressColumnWidth);
    rows->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A model reset makes the headers build their sections anew, so the caption row and column are
    // hidden again after each one. The connection comes after setModel, hence this runs once the
    // view has dealt with the reset itself.
    connect(model_, &QAbstractItemModel::modelReset, grid_, [this] {
        grid_->setRowHidden(0, true);
        grid_->setColumnHidden(0, true);
    });
    grid_->setRowHidden(0, true);
    grid_->setColumnHidden(0, true);
    // Wide enough for the sixteen byte columns without sideways scrolling: 60 + 16 * 26 = 476
    // pixels, plus both frame edges and the vertical scroll bar.
    grid_->setFixedWidth(kAddressColumnWidth + 16 * kByteColumnWidth + 2 * grid_->frameWidth() +
                         grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid_));
    groupLayout->addWidget(grid_);

    auto* side = new QVBoxLayout;
    auto* legend = new QGridLayout;
    QWidget* previous = grid_;
    for (std::size_t i = 0; i < kImageLegend.size(); ++i) {
        const LegendEntry& entry = kImageLegend[i];
        QPushButton* swatch = MakeSwatch(entry, static_cast<int>(i) + 1, group);
        auto* caption = new QLabel(Q(entry.caption), group);
        caption->setBuddy(swatch);
        const int row = static_cast<int>(entry.row);
        connect(swatch, &QPushButton::clicked, this, [this, row] { JumpToRow(row); });
        legend->addWidget(swatch, static_cast<int>(i), 0);
        legend->addWidget(caption, static_cast<int>(i), 1);
        setTabOrder(previous, swatch);
        previous = swatch;
    }
    side->addLayout(legend);

    auto* jumpGroup = new QGroupBox(QStringLiteral("Прыгнуть к адресу, HEX"), group);
    auto* jumpLayout = new QHBoxLayout(jumpGroup);
    auto* addressLabel = new QLabel(QStringLiteral("&Адрес:"), jumpGroup);
    address_ = new QLineEdit(QStringLiteral("0"), jumpGroup);
    address_->setObjectName(QStringLiteral("sEdit1"));
    addressLabel->setBuddy(address_);
    jump_ = new QPushButton(QStringLiteral("Прыгнуть"), jumpGroup);
    jump_->setObjectName(QStringLiteral("sBitBtn1"));
    jumpLayout->addWidget(addressLabel);
    jumpLayout->addWidget(address_, 1);
    jumpLayout->addWidget(jump_);
    side->addWidget(jumpGroup);
    connect(jump_, &QPushButton::clicked, this, &ImageGridPage::JumpToAddress);
    connect(address_, &QLineEdit::returnPressed, this, &ImageGridPage::JumpToAddress);

    editSwitch_ = new QPushButton(QStringLiteral("Редактировать данные"), group);
    editSwitch_->setObjectName(QStringLiteral("sBitBtn11"));
    editSwitch_->setCheckable(true);
    connect(editSwitch_, &QPushButton::toggled, this, &ImageGridPage::EditingSwitched);
    side->addWidget(editSwitch_);
    side->addStretch(1);
    groupLayout->addLayout(side);

    setTabOrder(previous, address_);
    setTabOrder(address_, jump_);
    setTabOrder(jump_, editSwitch_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
}

void ImageGridPage::Refill() {
    model_->Refill();
}

void ImageGridPage::JumpToRow(int row) {
    const int last = model_->rowCount() - 1;
    // Without a data row there is nowhere to go, and clamp needs an upper bound of at least 1.
    if (last < 1)
        return;
    // Row 0 is the hidden caption row, so 0 becomes 1; a row past the end becomes the last one.
    const int target = std::clamp(row, 1, last);
    // Keeps the operator's column; with no current cell column() is -1 and the first byte column
    // is taken.
    const int column = std::max(grid_->currentIndex().column(), 1);
    auto* selection = grid_->selectionModel();
    // The last row first, so that the target comes into view from below and ends at the top.
    const QModelIndex end = model_->index(last, column);
    selection->setCurrentIndex(end, QItemSelectionModel::ClearAndSelect);
    grid_->scrollTo(end);
    const QModelIndex goal = model_->index(target, column);
    selection->setCurrentIndex(goal, QItemSelectionModel::ClearAndSelect);
    grid_->scrollTo(goal, QAbstractItemView::PositionAtTop);
}

// Offset 1F0h is 496 and sits in row 496 / 16 + 1 = 32; JumpToRow brings a row beyond the image
// back to the last one.
void ImageGridPage::JumpToAddress() {
    JumpToRow(JumpRowForAddress(address_->text()));
}

// Releasing the switch has a fixed order: commit the open editor, since its text is not yet in the
// model, then stop new editors, then take the edits. commitData is a protected slot of the view,
// so it is reached through the meta-object.
void ImageGridPage::EditingSwitched(bool on) {
    if (on) {
        model_->SetEditing(true);
        grid_->setEditTriggers(QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
        return;
    }
    // An editor still open holds the last text typed; it counts.
    if (QWidget* editor = grid_->indexWidget(grid_->currentIndex()))
        QMetaObject::invokeMethod(grid_, "commitData", Q_ARG(QWidget*, editor));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Asked before TakeEdits, which refills the grid, so the answer is about the grid the operator
    // was editing.
    const bool hadData = model_->hasData();
    const std::vector<ImageEdit> edits = model_->TakeEdits();
    // An image on show is enough: the signal goes out even when no cell was edited, with an empty
    // list.
    if (hadData)
        emit imageEdited(edits);
}

} // namespace kovl
