#include "wifitool/normalisation_sheet.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "config/widgets/form_fields.h"
#include "config/widgets/port_settings_form.h"
#include "config/widgets/tab_order.h"
#include "qtui/prompt.h"
#include "qtui/scrolled_form.h"
#include "qtui/text_conversion.h"
#include "wifitool/block_link.h"
#include "wifitool/device_blocks.h"
#include "wifitool/editor_host.h"
#include "wifitool/options_editing.h"
#include "wifitool/sheet_widgets.h"

namespace kovl {

namespace {

// Shared by the table, its items and the text array in ShowList, which must stay in step with the
// header labels.
constexpr int kColumns = 5;

} // namespace

NormalisationSheet::NormalisationSheet(EditorHost& host, OptionsEditing& options, QWidget* parent)
    : QWidget(parent), host_(host), options_(options) {
    setObjectName(QStringLiteral("normalisationSheet"));
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("normalisationTabs"));
    tabs_->tabBar()->setAccessibleName(QStringLiteral("Нормировки и настройки"));
    tabs_->addTab(BuildList(), QStringLiteral("Нормировки"));

    QWidget* settings = ScrolledForm(options_.portForm());
    settings->setObjectName(QStringLiteral("settingsTab"));
    tabs_->addTab(settings, QStringLiteral("Настройки"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs_);
    // Connected after both tabs are added, so building the sheet does not trigger a read. Index 1
    // is the settings tab; it is read afresh at each switch to it.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            options_.Read();
    });
}

QWidget* NormalisationSheet::BuildList() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("normirTab"));
    table_ = new QTableWidget(static_cast<int>(kNormalisationRows), kColumns);
    table_->setObjectName(QStringLiteral("lvNormir"));
    table_->setAccessibleName(QStringLiteral("Значения нормировки"));
    table_->setHorizontalHeaderLabels({QStringLiteral("№ Реж."), QStringLiteral("№ Дат."),
                                       QStringLiteral("АЦП при 0%"), QStringLiteral("АЦП при 100%"),
                                       QStringLiteral("Дельта")});
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Each cell gets its item here because ShowList writes through item() without testing for
    // null.
    for (int r = 0; r < table_->rowCount(); ++r)
        for (int c = 0; c < kColumns; ++c)
            table_->setItem(r, c, new QTableWidgetItem);
    // The fixed height is the header, the frame and the sum of the rows, so the whole list is
    // visible and the vertical scroll bar can be switched off.
    int height = table_->horizontalHeader()->sizeHint().height() + 2 * table_->frameWidth();
    for (int r = 0; r < table_->rowCount(); ++r)
        height += table_->rowHeight(r);
    table_->setFixedHeight(height);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    panel_ = NewGroup("normirPanel", QString());
    zero_ = NewTextField("Q0", QString());
    nominal_ = NewTextField("Q100", QString());
    auto* apply = NewButton("bNormirApply", QStringLiteral("Применить"));
    auto* cancel = NewButton("bNormirCancel", QStringLiteral("Отмена"));
    auto* grid = new QGridLayout(panel_);
    grid->addWidget(CaptionFor(zero_, QStringLiteral("АЦП при 0%")), 0, 0);
    grid->addWidget(zero_, 0, 1);
    grid->addWidget(CaptionFor(nominal_, QStringLiteral("АЦП при 100%")), 1, 0);
    grid->addWidget(nominal_, 1, 1);
    auto* panelButtons = new QHBoxLayout;
    panelButtons->addWidget(apply);
    panelButtons->addWidget(cancel);
    grid->addLayout(panelButtons, 2, 0, 1, 2);
    panel_->hide();

    write_ = NewButton("bNormirWrite", QStringLiteral("Записать нормировки в КОВЛ"));
    write_->setEnabled(false);

    auto* left = new QVBoxLayout;
    left->addWidget(table_);
    auto* writeRow = new QHBoxLayout;
    writeRow->addWidget(write_);
    writeRow->addStretch(1);
    left->addLayout(writeRow);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(panel_);
    right->addStretch(1);
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left);
    layout->addLayout(right);
    layout->addStretch(1);

    // Some desktop styles also emit cellActivated on a double-click. EditRow then runs twice for
    // the same row and simply sets the same state again.
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { EditRow(row); });
    // The keyboard's way to the panel.
    connect(table_, &QTableWidget::cellActivated, this, [this](int row, int) { EditRow(row); });
    connect(apply, &QPushButton::clicked, this, &NormalisationSheet::ApplyRow);
    connect(cancel, &QPushButton::clicked, this, &NormalisationSheet::CancelRow);
    connect(write_, &QPushButton::clicked, this, &NormalisationSheet::Write);
    ChainTabOrder(page);
    return page;
}

void NormalisationSheet::Load() {
    host_.SendLabel(QStringLiteral("WiFiNormirLoad"));
    host_.link().ReadBlock(kNormalisationPage, this, [this](const Outcome<PageBytes>& read) {
        if (!host_.ReadDone(read ? Success() : Status(read.failure()),
                            QString::fromUtf8(kNormalisationsNotLoadedMessage)))
            return;
        host_.blocks().page0 = read.value();
        list_ = ShowNormalisationList(host_.blocks().page0);
        loaded_ = true;
        CancelRow();
        write_->setEnabled(false);
        ShowList();
        tabs_->setCurrentIndex(0);
        host_.ShowSheet(this);
    });
}

// Redraws the entire table from list_. The order of the texts must match the header labels: mode,
// sensor, zero, nominal, delta.
void NormalisationSheet::ShowList() {
    for (std::size_t r = 0; r < kNormalisationRows; ++r) {
        const NormalisationListRow& row = list_[r];
        const QString texts[kColumns] = {Q(row.mode), Q(row.sensor), Q(row.zero), Q(row.nominal),
                                         Q(row.delta)};
        for (int c = 0; c < kColumns; ++c)
            table_->item(static_cast<int>(r), c)->setText(texts[c]);
    }
}

// Opens the panel on a row of the list. Calls before the first good Load or with a row outside the
// list are ignored, so editedRow_ is a valid index whenever it is not negative.
void NormalisationSheet::EditRow(int row) {
    if (!loaded_ || row < 0 || row >= static_cast<int>(kNormalisationRows))
        return;
    editedRow_ = row;
    const NormalisationListRow& shown = list_[static_cast<std::size_t>(row)];
    const QString caption = Q(NormalisationRowCaption(static_cast<std::size_t>(row)));
    panel_->setTitle(caption);
    panel_->setAccessibleName(caption);
    zero_->setText(Q(shown.zero));
    nominal_->setText(Q(shown.nominal));
    panel_->show();
    // Opening the panel is enough to enable writing, and cancelling does not disable it again.
    // Write sends list_, so texts still in the panel and not applied are not included.
    write_->setEnabled(true);
    zero_->setFocus();
    zero_->selectAll();
}

void NormalisationSheet::ApplyRow() {
    if (editedRow_ < 0)
        return;
    const Status put = PutNormalisationRow(list_, static_cast<std::size_t>(editedRow_),
                                           Utf8(zero_->text()), Utf8(nominal_->text()));
    if (!put) {
        host_.Warn(Q(put.message()));
        return;
    }
    ShowList();
    CancelRow();
}

void NormalisationSheet::CancelRow() {
    editedRow_ = -1;
    panel_->hide();
    // Focus returns to the table, so the keyboard can go straight on to another row.
    table_->setFocus();
}

void NormalisationSheet::Write() {
    // Nothing was read: there is no list to write.
    if (!loaded_)
        return;
    host_.SendLabel(QStringLiteral("WiFiNormirWrite"));
    if (!host_.link().ConfirmWrite(host_.dialogParent()))
        return;
    PageBytes page0 = host_.blocks().page0;
    if (const Status stored = StoreNormalisationList(list_, page0); !stored) {
        host_.Warn(Q(stored.message()));
        return;
    }
    host_.link().WriteBlock(kNormalisationPage, page0, this, [this, page0](const Status& done) {
        if (!host_.WriteDone(done))
            return;
        host_.blocks().page0 = page0;
        write_->setEnabled(false);
    });
}

} // namespace kovl
