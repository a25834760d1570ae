/*
 * Lays out the form of decoded results and keeps it in step with the session. The Build functions
 * create the widgets, and AddField pairs each bound line edit with a Results member in bound_;
 * ShowResults walks those pairs and fills the tables, at the end of construction and again on
 * resultsChanged. Typing in an editable bound field writes straight into the shared Results
 * object. The two dates go another way: they leave as signals, and the typed text is not stored
 * here.
 */
#include "workstation/pages/main_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "analysis/decode_pipeline.h"
#include "model/identification_page.h"
#include "qtui/text_conversion.h"
#include "workstation/pages/group_colouring.h"
#include "workstation/session_model.h"
#include "workstation/table_export.h"

#include <algorithm>

namespace kovl {
namespace {

// Texts the fields are sized for at least: numbers and dates of the widest kind, twenty
// characters of a passport text (the splitter gives them more; a longer text scrolls in its
// field and shows whole in the tooltip).
const QString kNumberSample = QStringLiteral("000000,00");
const QString kDateSample = QStringLiteral("00.00.0000  00:00");
// Statics of one file are initialised from top to bottom, so this has to stay above kRecordSample,
// which copies it.
const QString kTextSample = QString(20, u'0');
const QString kRecordSample = kTextSample;
constexpr int kCellPadding = 14;

// Measured in the widget's own font; a header may use another font than its list, so callers pass
// the header for caption widths.
int TextWidth(const QWidget* widget, const QString& text) {
    return widget->fontMetrics().horizontalAdvance(text);
}

// The list has no parent yet: the layout or tab widget it is put into takes ownership.
QTreeWidget* MakeList(const char* name, const QStringList& columns, const QString& accessible) {
    auto* list = new QTreeWidget;
    list->setObjectName(QString::fromLatin1(name));
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAccessibleName(accessible);
    list->header()->setStretchLastSection(true);
    return list;
}

// A table sized to its rows, so the page does not need inner scrolling.
// The height of one row as the list's style draws it.
int RowHeight(QTreeWidget* list) {
    // An empty list has no row to measure, so a throwaway one is appended. Its index is looked up
    // because the list may already hold rows, as lvGruz and lvCalibr do when they are measured.
    auto* probe = new QTreeWidgetItem(list, {QStringLiteral("0")});
    // The font height is the floor, in case the hint is smaller or -1.
    const int height = std::max(list->sizeHintForRow(list->indexOfTopLevelItem(probe)),
                                list->fontMetrics().height());
    delete probe;
    return height;
}

// Equal minimum and maximum pin the height. With a 20-pixel header, 18-pixel rows and a 1-pixel
// frame, four rows give 20 + 72 + 2 + 2 = 96.
void FitRows(QTreeWidget* list, int rows) {
    const int height =
        list->header()->sizeHint().height() + rows * RowHeight(list) + 2 * list->frameWidth() + 2;
    list->setMinimumHeight(height);
    list->setMaximumHeight(height);
}

// The page holds many groups: their margins and row spacing are kept small so that it fits a
// 768-pixel-high screen.
template <class Layout> Layout* Compact(Layout* layout) {
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(3);
    return layout;
}

} // namespace

// The builders run before ShowResults, which touches the lists and fields they create; results_ is
// set before them because BuildTables reads it for its row count. The session has to outlive the
// page, which keeps a pointer into it.
MainPage::MainPage(SessionModel& session, QWidget* parent)
    : QWidget(parent), results_(&session.results()) {
    auto* leftColumn = new QWidget;
    leftColumn->setObjectName(QStringLiteral("MainLeftColumn"));
    auto* left = new QVBoxLayout(leftColumn);
    left->setContentsMargins(0, 0, 4, 0);
    passport_ = BuildPassport();
    recorder_ = BuildRecorder();
    left->addWidget(passport_);
    left->addWidget(recorder_);
    left->addWidget(BuildLastOperations());
    left->addStretch();
    // A low window scrolls the identification groups, never the whole page sideways.
    auto* leftScroll = new QScrollArea;
    leftScroll->setObjectName(QStringLiteral("MainLeftScroll"));
    leftScroll->setWidgetResizable(true);
    leftScroll->setFrameShape(QFrame::NoFrame);
    leftScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    leftScroll->setWidget(leftColumn);
    // With the horizontal bar off, a narrower area would cut the fields with no way to reach them;
    // the vertical bar's width is added because it takes its room from the column. The minimum is
    // read after the groups are in the layout, or it would miss them.
    leftScroll->setMinimumWidth(leftColumn->minimumSizeHint().width() +
                                leftScroll->verticalScrollBar()->sizeHint().width());

    auto* tables = BuildTables();
    auto* results = new QWidget;
    auto* resultsLayout = new QVBoxLayout(results);
    resultsLayout->setContentsMargins(0, 0, 0, 0);
    resultsLayout->addWidget(BuildCraneResults());
    resultsLayout->addWidget(BuildWinchResults(), 1);
    auto* rightSplitter = new QSplitter(Qt::Vertical);
    rightSplitter->setObjectName(QStringLiteral("MainRightSplitter"));
    rightSplitter->setChildrenCollapsible(false);
    rightSplitter->addWidget(tables);
    rightSplitter->addWidget(results);
    rightSplitter->setStretchFactor(0, 1);
    rightSplitter->setStretchFactor(1, 0);
    auto* rightColumn = new QWidget;
    auto* right = new QVBoxLayout(rightColumn);
    right->setContentsMargins(4, 0, 0, 0);
    right->addWidget(BuildPeriod());
    right->addWidget(rightSplitter, 1);

    columns_ = new QSplitter(Qt::Horizontal);
    columns_->setObjectName(QStringLiteral("MainSplitter"));
    columns_->setChildrenCollapsible(false);
    columns_->addWidget(leftScroll);
    columns_->addWidget(rightColumn);
    // Extra width goes to the long passport texts first.
    columns_->setStretchFactor(0, 1);
    columns_->setStretchFactor(1, 0);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(columns_);
    ShowResults();
    connect(&session, &SessionModel::resultsChanged, this, &MainPage::ShowResults);
}

// The first time the page is laid out in a shown window the tables get the width they need and
// the passport texts the rest; afterwards the splitter stays where the operator puts it.
void MainPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (columnsPlaced_ || !isVisible())
        return;
    const int total = columns_->width() - columns_->handleWidth();
    const int right = columns_->widget(1)->minimumSizeHint().width();
    const int left = columns_->widget(0)->minimumWidth();
    // columnsPlaced_ stays false here, so a later, wider resize gets another try.
    if (total < right + left)
        return;
    columnsPlaced_ = true;
    // With 1200 pixels to share and 700 needed on the right, the left gets 500.
    columns_->setSizes({total - right, right});
}

// A field takes two grid columns, the caption at `column` and the edit beside it, so a second
// field in the row starts at column + 2. A null `member` keeps it out of bound_, and the caller
// has to fill it. `maxLength` 0 keeps the line edit's own limit. `editable` decides both the
// read-only state and whether typing is written back.
QLineEdit* MainPage::AddField(QGridLayout* grid, int row, int column, const char* name,
                              const QString& label, std::string Results::*member, int maxLength,
                              bool editable, const QString& sample) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->setReadOnly(!editable);
    edit->setMinimumWidth(TextWidth(edit, sample) + kCellPadding);
    auto* caption = new QLabel(label);
    caption->setBuddy(edit);
    grid->addWidget(caption, row, column);
    grid->addWidget(edit, row, column + 1);
    if (member) {
        bound_.push_back({edit, member});
        // textEdited comes only from the operator's typing, not from setText, so filling the field
        // in ShowResults does not write back into the results. The value is stored at each change,
        // without any check.
        if (editable)
            connect(edit, &QLineEdit::textEdited, this,
                    [this, member](const QString& text) { results_->*member = Utf8(text); });
    }
    return edit;
}

// The fields are bound and writable in themselves; SetPassportEditable opens or closes the group
// as a whole. A length limit counts characters and also cuts a longer text set by the program.
QGroupBox* MainPage::BuildPassport() {
    auto* group = new QGroupBox(QStringLiteral(" Паспорт крана "));
    auto* grid = Compact(new QGridLayout(group));
    AddField(grid, 0, 0, "eMarka", QStringLiteral("Тип крана"), &Results::eMarka, 32, true,
             kTextSample);
    AddField(grid, 1, 0, "eNumber", QStringLiteral("Зав. номер"), &Results::eNumber, 16, true,
             kTextSample);
    AddField(grid, 2, 0, "eYear", QStringLiteral("Год выпуска"), &Results::eYear, 0, true,
             kTextSample);
    AddField(grid, 3, 0, "eProd", QStringLiteral("Изготовитель"), &Results::eProd, 59, true,
             kTextSample);
    AddField(grid, 4, 0, "eOwner", QStringLiteral("Владелец"), &Results::eOwner, 59, true,
             kTextSample);
    AddField(grid, 5, 0, "eGroup", QStringLiteral("Группа классификации (режима) крана"),
             &Results::eGroup, 2, true, kTextSample);
    AddField(grid, 6, 0, "eGroupL", QStringLiteral("Группа классификации (режима) лебёдок"),
             &Results::eGroupL, static_cast<int>(kGroupLWidth), true, kTextSample);
    AddField(grid, 7, 0, "eGroupM", QStringLiteral("Группа классификации (режима) механизмов"),
             &Results::eGroupM, static_cast<int>(kGroupMWidth), true, kTextSample);
    AddField(grid, 8, 0, "eEnter", QStringLiteral("Дата ввода крана в эксплуатацию"),
             &Results::eEnter, 20, true, kTextSample);
    AddField(grid, 9, 0, "eSrok", QStringLiteral("Нормативный срок службы крана, лет"),
             &Results::eSrok, 0, true, kTextSample);
    return group;
}

QGroupBox* MainPage::BuildRecorder() {
    auto* group = new QGroupBox(QStringLiteral(" Регистратор параметров "));
    auto* grid = Compact(new QGridLayout(group));
    AddField(grid, 0, 0, "eRegType", QStringLiteral("Тип РП"), &Results::eRegType, 32, true,
             kTextSample);
    AddField(grid, 1, 0, "eRegNum", QStringLiteral("Зав. номер"), &Results::eRegNum, 16, true,
             kTextSample);
    AddField(grid, 2, 0, "eRegYear", QStringLiteral("Год выпуска"), &Results::eRegYear, 0, true,
             kTextSample);
    AddField(grid, 3, 0, "eRegProd", QStringLiteral("Изготовитель"), &Results::eRegProd, 59, true,
             kTextSample);
    AddField(grid, 4, 0, "eRegSetupName", QStringLiteral("Установщик"), &Results::eRegSetupName, 59,
             true, kTextSample);
    // Not bound: a typed date counts only once the window has accepted it.
    regSetup_ = AddField(grid, 5, 0, "eRegSetup", QStringLiteral("Дата установки на кран"), nullptr,
                         10, false, kTextSample);
    regSetup_->setPlaceholderText(QStringLiteral("дд.мм.гггг"));
    connect(regSetup_, &QLineEdit::editingFinished, this, [this] {
        // editingFinished comes on Enter or on leaving the field; while the date is read-only
        // nothing can have been entered, so nothing is announced.
        if (!regSetup_->isReadOnly())
            emit installationDateEntered(regSetup_->text());
    });
    // Shown from the results, taken back only once the window has accepted a typed date.
    otkSetup_ = AddField(grid, 6, 0, "eOTK_Setup", QStringLiteral("Дата проверки в ОТК"),
                         &Results::eOTK_Setup, 10, false, kTextSample);
    // Opened only after AddField, which would otherwise have connected typing straight to
    // Results::eOTK_Setup.
    otkSetup_->setReadOnly(false);
    otkSetup_->setPlaceholderText(QStringLiteral("дд.мм.гггг"));
    connect(otkSetup_, &QLineEdit::editingFinished, this,
            [this] { emit otkDateEntered(otkSetup_->text()); });
    auto* caption = new QLabel(QStringLiteral("Программа:"));
    version_ = new QLabel;
    version_->setObjectName(QStringLiteral("lVersion"));
    version_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    caption->setBuddy(version_);
    grid->addWidget(caption, 7, 0);
    grid->addWidget(version_, 7, 1);
    return group;
}

QGroupBox* MainPage::BuildLastOperations() {
    auto* group = new QGroupBox(QStringLiteral(" Информация о последних произведенных операциях "));
    auto* grid = Compact(new QGridLayout(group));
    AddField(grid, 0, 0, "eChangePassport",
             QStringLiteral("Изменение идентификационной информации"), &Results::eChangePassport, 0,
             false, kRecordSample);
    AddField(grid, 1, 0, "eChangeRTC", QStringLiteral("Установка часов регистратора параметров"),
             &Results::eChangeRTC, 0, false, kRecordSample);
    AddField(grid, 2, 0, "eProgramChange", QStringLiteral("Изменение программы микроконтроллера"),
             &Results::eProgramChange, 0, false, kRecordSample);
    AddField(grid, 3, 0, "eNormChange", QStringLiteral("Изменение значений нормировки датчиков"),
             &Results::eNormChange, 0, false, kRecordSample);
    return group;
}

// Both ends of the period share row 0: the first takes columns 0 and 1, the second 2 and 3.
QGroupBox* MainPage::BuildPeriod() {
    auto* group = new QGroupBox(QStringLiteral(" Отчет за период времени"));
    auto* grid = Compact(new QGridLayout(group));
    AddField(grid, 0, 0, "eStartDateCheck", QStringLiteral("с"), &Results::eStartDateCheck, 0,
             false, kDateSample);
    AddField(grid, 0, 2, "eDateCheck", QStringLiteral("по"), &Results::eDateCheck, 0, false,
             kDateSample);
    return group;
}

// The rows are made once, here; ShowResults only changes their texts and relies on their number.
// lvGruz has four, with the mode number in column 0 that later fills leave alone; lvCalibr has one
// per entry of the results.
QWidget* MainPage::BuildTables() {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    gruz_ = MakeList("lvGruz",
                     {QStringLiteral("Режим"), QStringLiteral("Лебёдок"),
                      QStringLiteral("Грузозахватный орган"), QStringLiteral("Грузоподъёмность")},
                     QStringLiteral("Режимы работы"));
    for (int mode = 1; mode <= 4; ++mode)
        new QTreeWidgetItem(gruz_, {QStringLiteral("№%1").arg(mode)});
    FitRows(gruz_, 4);
    gruz_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    calibr_ = MakeList("lvCalibr",
                       {QStringLiteral("Режим"), QStringLiteral("Датчик"), QStringLiteral("Qo"),
                        QStringLiteral("Qном"), QStringLiteral("Qном-Qо"), QStringLiteral("Qтек")},
                       QStringLiteral("Нормировка датчиков"));
    for (std::size_t row = 0; row < results_->lvCalibr.size(); ++row)
        new QTreeWidgetItem(calibr_);
    // A few rows at least; the normalisation table takes what height is left.
    calibr_->setMinimumHeight(calibr_->header()->sizeHint().height() + 3 * RowHeight(calibr_) +
                              2 * calibr_->frameWidth() + 2);
    layout->addWidget(gruz_);
    layout->addWidget(calibr_, 1);
    return box;
}

QGroupBox* MainPage::BuildCraneResults() {
    auto* group = new QGroupBox(QStringLiteral(" Параметры работы крана "));
    auto* grid = Compact(new QGridLayout(group));
    struct Row {
        const char* name;
        const char* label;
        std::string Results::*member;
    };
    // The order here is the order on screen, so inserting an entry moves those after it.
    static const Row rows[] = {
        {"eKp", "Коэф. распределения нагрузки крана (Kp)", &Results::eKp},
        {"eQi", "Режим нагружения крана (Q)", &Results::eQi},
        {"eUi", "Класс использования (U)", &Results::eUi},
        {"eAi", "Группа классификации (режима) крана (A)", &Results::eAi},
        {"eKranHar", "Характеристическое число крана", &Results::eKranHar},
        {"eMass", "Суммарная нагрузка, тонн", &Results::eMass},
        {"eNcicl", "Суммарное число рабочих циклов", &Results::eNcicl},
        {"eStop", "Количество срабатываний ограничителя", &Results::eStop},
        {"eMoto", "Общее время работы крана", &Results::eMoto},
        {"eTime", "Суммарное время работы крана с грузом", &Results::eTime},
    };
    int index = 0;
    for (const Row& row : rows) {
        // Five rows fill one pair of columns, then the next pair starts. Entry 7, eStop, lands in
        // row 7 % 5 = 2, its caption in column 7 / 5 * 2 = 2 and its field in column 3.
        AddField(grid, index % 5, (index / 5) * 2, row.name, Q(row.label), row.member, 0, false,
                 kNumberSample);
        ++index;
    }
    return group;
}

// The two winch lists share one set of captions, and ShowMonitoredTabs picks which of them is
// seen. Column widths are set once from captions and a sample, so ShowResults does not refit these
// lists as it does lvGruz and lvCalibr.
QGroupBox* MainPage::BuildWinchResults() {
    auto* group = new QGroupBox(QStringLiteral(" Параметры работы лебедок и механизмов"));
    auto* layout = Compact(new QVBoxLayout(group));
    winchTabs_ = new QTabWidget;
    winchTabs_->setObjectName(QStringLiteral("PageControl4"));
    auto columns = [](const auto& captions) {
        QStringList list{QStringLiteral("Параметр")};
        for (const auto& caption : captions)
            list << Q(caption);
        return list;
    };
    common_ = MakeList("lvCommon", columns(kWinchColumnCaptions), QStringLiteral("Лебёдки"));
    com2_ = MakeList("lvCom2", columns(kMechanismColumnCaptions), QStringLiteral("Механизмы"));
    common3_ = MakeList("lvCommon3", columns(kWinchColumnCaptions), QStringLiteral("Лебёдки (M)"));
    winchTabs_->addTab(common_, QStringLiteral("Лебёдки"));
    winchTabs_->addTab(com2_, QStringLiteral("Механизмы"));
    winchTabs_->addTab(common3_, QStringLiteral("Лебёдки (M)"));
    for (QTreeWidget* list : {common_, com2_, common3_}) {
        AddCsvExport(list,
                     [this, list] { return TableFileName(list->accessibleName(), *results_); });
        // Undoes MakeList's default: here the caption column takes the spare width and the value
        // columns keep theirs.
        list->header()->setStretchLastSection(false);
        list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The values are short numbers: each column as wide as its caption or "00000,00".
        for (int column = 1; column < list->columnCount(); ++column)
            list->setColumnWidth(
                column, std::max(TextWidth(list->header(), list->headerItem()->text(column)),
                                 TextWidth(list, QStringLiteral("00000,00"))) +
                            kCellPadding);
        // The caption column needs the longest caption of the three tabs.
        list->header()->setMinimumSectionSize(kCellPadding);
        // Room for eight rows without scrolling; the number of rows itself comes from the results
        // in FillCaptionedRows.
        FitRows(list, 8);
        // Has to follow the width loop, as it reads the width of column 1 and takes it for each of
        // the four value columns.
        list->setMinimumWidth(
            TextWidth(list, QStringLiteral("Интенсивность включений (Вкл. в час)")) + kCellPadding +
            4 * list->columnWidth(1) + 6);
    }
    layout->addWidget(winchTabs_);
    return group;
}

// Widths are worked out afresh from the current texts, so columns shrink as well as grow. A
// 40-pixel caption and a widest cell of 55 give 55 + 14 = 69. The last column is skipped: it
// stretches over what is left.
void MainPage::FitColumns(QTreeWidget* list) {
    const QTreeWidgetItem* header = list->headerItem();
    for (int column = 0; column + 1 < list->columnCount(); ++column) {
        int width = TextWidth(list->header(), header->text(column));
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            width = std::max(width, TextWidth(list, list->topLevelItem(row)->text(column)));
        list->setColumnWidth(column, width + kCellPadding);
    }
}

// Works on whole groups and leaves the read-only state set by ShowResults alone: an installation
// date closed by the results cannot be typed even in an enabled group.
void MainPage::SetPassportEditable(bool editable) {
    EnableColoured(passport_, editable);
    EnableColoured(recorder_, editable);
}

// clear() deletes the old items, so no pointer to a row may be kept across calls. Value 0 goes to
// column 1 and value 3 to column 4, the caption taking column 0; `values` has to hold at least
// four texts.
void MainPage::FillCaptionedRows(QTreeWidget* list, const std::vector<CaptionedRow>& rows) {
    list->clear();
    for (const CaptionedRow& row : rows) {
        auto* item = new QTreeWidgetItem(list, {Q(row.caption)});
        for (int column = 0; column < 4; ++column)
            item->setText(column + 1, Q(row.values[static_cast<std::size_t>(column)]));
    }
}

// Replaces whatever stands in the fields, so a typed date that never reached the results
// disappears at the next call.
void MainPage::ShowResults() {
    const Results& r = *results_;
    for (const Bound& field : bound_) {
        const QString text = Q(r.*field.member);
        field.edit->setText(text);
        field.edit->setCursorPosition(0); // long texts show their beginning
        field.edit->setToolTip(text);
    }
    // Not in bound_, so it is filled here; the results also say whether it may be typed.
    regSetup_->setText(Q(r.eRegSetup));
    regSetup_->setReadOnly(!r.regSetupEditable);
    version_->setText(Q(r.lVersion));
    for (int mode = 0; mode < 4; ++mode) {
        // Texts 0 to 2 go to columns 1 to 3; column 0 keeps the mode number.
        QTreeWidgetItem* item = gruz_->topLevelItem(mode);
        for (int column = 0; column < 3; ++column)
            item->setText(
                column + 1,
                Q(r.lvGruz[static_cast<std::size_t>(mode)][static_cast<std::size_t>(column)]));
    }
    for (int row = 0; row < calibr_->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = calibr_->topLevelItem(row);
        for (int column = 0; column < 6; ++column)
            item->setText(
                column,
                Q(r.lvCalibr[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]));
    }
    FillCaptionedRows(common_, r.lvCommon);
    FillCaptionedRows(com2_, r.lvCom2);
    FillCaptionedRows(common3_, r.lvCommon3);
    // Comes after the texts, since the widths are measured from them.
    FitColumns(gruz_);
    FitColumns(calibr_);
    ShowMonitoredTabs();
}

// One of the two winch tabs is visible at a time, and the mechanisms tab only when mechanisms are
// monitored. With winchMonitoring set and mechanismMonitoring not, lvCommon3 alone remains. Tabs
// are hidden and not removed, so indexOf still finds each list.
void MainPage::ShowMonitoredTabs() {
    const Results& r = *results_;
    QWidget* winches = r.winchMonitoring ? common3_ : common_;
    winchTabs_->setTabVisible(winchTabs_->indexOf(common_), winches == common_);
    winchTabs_->setTabVisible(winchTabs_->indexOf(common3_), winches == common3_);
    winchTabs_->setTabVisible(winchTabs_->indexOf(com2_), r.mechanismMonitoring);
    // Comes after the visibility changes and puts a visible tab in front; an operator who was on
    // the mechanisms tab is taken back to the winches by each call.
    winchTabs_->setCurrentWidget(winches);
}

void MainPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, such as restoring a minimised window, and
    // leaves the chosen tab alone; a show made by the program returns to the winch tab.
    if (!event->spontaneous())
        ShowMonitoredTabs();
}

} // namespace kovl
