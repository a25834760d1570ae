/*
 * Shows the bit bytes of a status record as check lists and lets the user rename their items in
 * place. Show copies the record's bits into shownBits_ and ticks the items; SetItems rebuilds one
 * list and ticks it again from that copy, so default, loaded and edited names all go through it. A
 * double-click or F2 caught by the event filter leads to StartRename, and the panel's button to
 * FinishRename. An item's row is its bit number, so the order of names carries meaning.
 */
#include "wifitool/status_lists.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <system_error>

#include "qtui/text_conversion.h"
#include "wifitool/label_files.h"

namespace kovl {

namespace {

constexpr int kColumns = 4;

QStringList DefaultItems(std::size_t statusByte) {
    QStringList items;
    for (const std::string_view text : StatusItems(statusByte))
        items << Q(text);
    return items;
}

} // namespace

StatusLists::StatusLists(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("statusLists"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    // Groups fill the grid row by row: g = 5 lands in row 1, column 1.
    for (std::size_t g = 0; g < kGroupCount; ++g) {
        const StatusListGroup& group = kStatusListGroups[g];
        auto* box = new QGroupBox(Q(group.caption));
        box->setObjectName(QStringLiteral("statusGroup%1").arg(g));
        auto* list = new QListWidget;
        list->setObjectName(QStringLiteral("statusList%1").arg(g));
        list->setAccessibleName(Q(group.caption));
        list->setToolTip(QStringLiteral("Двойной щелчок или F2: переименовать пункты"));
        list->setSelectionMode(QAbstractItemView::NoSelection);
        list->setUniformItemSizes(true);
        // Mouse events reach a list's viewport while key presses reach the list itself, so the
        // filter has to sit on both.
        list->viewport()->installEventFilter(this);
        list->installEventFilter(this);
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(4, 2, 4, 4);
        layout->addWidget(list);
        grid->addWidget(box, static_cast<int>(g) / kColumns, static_cast<int>(g) % kColumns);
        // Must come before SetItems, which finds the list through groups_.
        groups_[g] = {box, list};
        SetItems(g, DefaultItems(group.statusByte));
        // Eight rows, no empty space below them: the chart needs the room.
        const int row = std::max(list->sizeHintForRow(0), list->fontMetrics().height() + 2);
        // sizeHintForRow gives -1 for a list without rows, hence the font-based minimum above; the
        // frame counts twice, for top and bottom.
        list->setFixedHeight(8 * row + 2 * list->frameWidth() + 2);
    }

    // The panel is a child of the widget but in no layout, so it floats over the groups and
    // StartRename can place it freely.
    editPanel_ = new QFrame(this);
    editPanel_->setObjectName(QStringLiteral("renamePanel"));
    editPanel_->setFrameShape(QFrame::StyledPanel);
    editPanel_->setAutoFillBackground(true);
    editCaption_ = new QLabel;
    editCaption_->setObjectName(QStringLiteral("renameCaption"));
    editText_ = new QPlainTextEdit;
    editText_->setObjectName(QStringLiteral("renameText"));
    editText_->setAccessibleName(QStringLiteral("Названия пунктов"));
    editClose_ = new QPushButton(QStringLiteral("x"));
    editClose_->setObjectName(QStringLiteral("renameCloseButton"));
    editClose_->setAccessibleName(QStringLiteral("Применить названия"));
    editClose_->setToolTip(QStringLiteral("Применить названия"));
    auto* editLayout = new QVBoxLayout(editPanel_);
    editLayout->setContentsMargins(4, 4, 4, 4);
    editLayout->addWidget(editCaption_);
    editLayout->addWidget(editText_);
    editLayout->addWidget(editClose_, 0, Qt::AlignRight);
    editPanel_->hide();
    connect(editClose_, &QPushButton::clicked, this, &StatusLists::FinishRename);
}

// Replaces all items of one list. `group` is not checked here and must be below kGroupCount.
// Before the first Show the remembered bits are zero, so new items start unticked.
void StatusLists::SetItems(std::size_t group, const QStringList& items) {
    QListWidget* list = groups_[group].list;
    list->clear();
    for (const QString& text : items) {
        auto* item = new QListWidgetItem(text, list);
        // Shown, not toggled: the device sets these.
        item->setFlags(Qt::ItemIsEnabled);
        // An item has no check box until a state is set; items from the ninth on have no bit and
        // stay unticked.
        item->setCheckState(Qt::Unchecked);
    }
    // Re-apply the last record to the new items.
    const std::uint8_t bits = shownBits_[kStatusListGroups[group].statusByte];
    for (int i = 0; i < list->count() && i < 8; ++i)
        list->item(i)->setCheckState(((bits >> i) & 1) ? Qt::Checked : Qt::Unchecked);
}

QStringList StatusLists::Items(std::size_t group) const {
    QStringList items;
    const QListWidget* list = groups_[group].list;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

void StatusLists::Show(const StatusRecord& record) {
    // Kept so that a later SetItems can tick renamed items without waiting for the next record.
    shownBits_ = record.bits;
    for (std::size_t g = 0; g < kGroupCount; ++g) {
        const std::uint8_t bits = record.bits[kStatusListGroups[g].statusByte];
        QListWidget* list = groups_[g].list;
        // A renamed list may hold more or fewer than eight items; only bits 0..7 exist.
        for (int i = 0; i < list->count() && i < 8; ++i) {
            // Bit i belongs to row i: bits = 0x05 ticks rows 0 and 2 and clears the others up to
            // row 7.
            const auto state = ((bits >> i) & 1) ? Qt::Checked : Qt::Unchecked;
            if (list->item(i)->checkState() != state)
                list->item(i)->setCheckState(state);
        }
    }
}

void StatusLists::LoadLabels(const std::filesystem::path& folder) {
    std::error_code error;
    // The error_code overload does not throw; a folder that cannot be examined counts as having no
    // labels, and the present items stay.
    if (!std::filesystem::exists(folder / "Box1", error))
        return;
    for (std::size_t g = 0; g < kGroupCount; ++g) {
        const auto lines = ReadLines(folder / std::string(kStatusListGroups[g].labelFile));
        if (lines)
            SetItems(g, *lines);
    }
}

// Stops at the first file that fails and returns its status; the files written before it keep
// their new content.
Status StatusLists::SaveLabels(const std::filesystem::path& folder) const {
    for (std::size_t g = 0; g < kGroupCount; ++g) {
        const Status written =
            WriteLines(folder / std::string(kStatusListGroups[g].labelFile), Items(g));
        if (!written)
            return written;
    }
    return Success();
}

void StatusLists::StartRename(std::size_t group) {
    if (group >= kGroupCount)
        return;
    // Marks the rename as open and tells FinishRename which list receives the lines.
    editing_ = static_cast<int>(group);
    editCaption_->setText(Q(kStatusListGroups[group].caption));
    editCaption_->setBuddy(editText_);
    editText_->setPlainText(Items(group).join(u'\n'));
    // Beside the group: to its right where there is room, else to its left.
    const QRect box = groups_[group].box->geometry();
    const int width = std::max(box.width(), 180);
    int left = box.right() + 4;
    // Example: a box spanning 201..300 in a widget 400 wide gives width 180 and left 304; 484
    // exceeds 400, so left becomes 201 - 180 - 4 = 17. The max with 0 keeps the left edge inside
    // the widget.
    if (left + width > this->width())
        left = std::max(0, box.left() - width - 4);
    editPanel_->setGeometry(left, box.top(), width, std::max(box.height(), 200));
    editPanel_->show();
    editPanel_->raise();
    editText_->setFocus();
}

void StatusLists::FinishRename() {
    // With no rename open there is no group to write to, and -1 must not become an index.
    if (editing_ < 0)
        return;
    QStringList lines = editText_->toPlainText().split(u'\n');
    // Only trailing blank lines go. A blank line in the middle stays as an empty item, since
    // dropping it would move the later names to other bits: "a", "", "b", "" leaves three items
    // with "b" still on bit 2. Emptied text leaves an empty list.
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    const auto group = static_cast<std::size_t>(editing_);
    editing_ = -1;
    editPanel_->hide();
    SetItems(group, lines);
    // Hiding the panel takes the focus from the editor; giving it to the list lets F2 open the
    // panel again at once.
    groups_[group].list->setFocus();
}

bool StatusLists::eventFilter(QObject* watched, QEvent* event) {
    for (std::size_t g = 0; g < kGroupCount; ++g) {
        QListWidget* list = groups_[g].list;
        // Events come while the lists are still being made.
        if (!list || (watched != list && watched != list->viewport()))
            continue;
        if (event->type() == QEvent::MouseButtonDblClick) {
            StartRename(g);
            // Returning true consumes the event, so the list does not handle the same click or key
            // as well.
            return true;
        }
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
            StartRename(g);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kovl
