/*
 * Shows three statistics views, each on a tab with a table, a stair chart, band width buttons and
 * series switches. The constructor gives each view its member of Results, its build function and
 * its names; BuildView makes the widgets, and the handlers then serve all three alike. The figures
 * live in the session's results: new results or a band click put them there, and ShowView copies
 * them into table and chart. Switch states travel both ways, since ApplySwitches stores the boxes
 * back into the view they belong to.
 */
#include "workstation/pages/statistics_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "analysis/format.h"
#include "analysis/statistics_views.h"
#include "qtui/chart_widget.h"
#include "qtui/prompt.h"
#include "qtui/text_conversion.h"
#include "workstation/session_model.h"
#include "workstation/table_export.h"

namespace kovl {
namespace {

// The box has no parent yet; it gets one when the layout it is added to is installed on the tab.
QGroupBox* MakeGroup(const QString& name, const QString& title) {
    auto* group = new QGroupBox(title);
    group->setObjectName(name);
    return group;
}

} // namespace

// The texts and object names in which the tabs differ. `units` and `switches` run in parallel:
// units[i] is both a column heading and the caption of the check box named switches[i], so `units`
// must not be the shorter one.
struct StatisticsPage::Names {
    QString tab, caption, table;
    QStringList units;
    QString bands;
    QStringList switches;
    QString view3D, print, save, chart, chartTitle, leftTitle;
};

StatisticsPage::StatisticsPage(SessionModel& session, QWidget* parent)
    : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("StatisticsPage"));
    const QStringList winches = {QStringLiteral("Лебёдка 1"), QStringLiteral("Лебёдка 2"),
                                 QStringLiteral("Лебёдка 3"), QStringLiteral("Лебёдка 4")};
    const QStringList mechanisms = {QStringLiteral("Механизм 1"), QStringLiteral("Механизм 2"),
                                    QStringLiteral("Механизм 3"), QStringLiteral("Механизм 4")};
    // The order here is that of views_, of the tabs and of the array BandWidths returns: cycles,
    // mechanisms, winches. All of them are matched by index alone.
    const Names names[3] = {
        {QStringLiteral("Распределение циклов"),
         QStringLiteral(
             "Распределение регистрируемых циклов работы крана в зависимости от нагрузки"),
         QStringLiteral("lvLoad"),
         QStringList{QStringLiteral("Кран")} + winches,
         QStringLiteral("rgStep"),
         {QStringLiteral("chbKran"), QStringLiteral("chbLeb1"), QStringLiteral("chbLeb2"),
          QStringLiteral("chbLeb3"), QStringLiteral("chbLeb4")},
         QStringLiteral("rgView3D"),
         QStringLiteral("bbPrintImage"),
         QStringLiteral("bbSaveImage"),
         QStringLiteral("Chart1"),
         QStringLiteral("График распределения регистрируемых циклов работы крана"),
         QStringLiteral("Количество циклов")},
        {QStringLiteral("Работа механизмов "),
         QStringLiteral("Распределение времени работы механизмов в зависимости от нагрузки"),
         QStringLiteral("lvTimes"),
         mechanisms,
         QStringLiteral("rgStep2"),
         {QStringLiteral("chbMeh1"), QStringLiteral("chbMeh2"), QStringLiteral("chbMeh3"),
          QStringLiteral("chbMeh4")},
         QStringLiteral("sRadioGroup2"),
         QStringLiteral("sBitBtn5"),
         QStringLiteral("sBitBtn6"),
         QStringLiteral("Chart2"),
         QStringLiteral("График распределения времени работы механизмов"),
         QStringLiteral("Время работы, моточасы")},
        {QStringLiteral("Работа лебёдок"),
         QStringLiteral("Распределение времени работы лебёдок в зависимости от нагрузки"),
         QStringLiteral("lvLebs"),
         winches,
         QStringLiteral("rgStep3"),
         {QStringLiteral("chbL1"), QStringLiteral("chbL2"), QStringLiteral("chbL3"),
          QStringLiteral("chbL4")},
         QStringLiteral("sRadioGroup3"),
         QStringLiteral("sBitBtn7"),
         QStringLiteral("sBitBtn8"),
         QStringLiteral("Chart3"),
         QStringLiteral("График распределения времени работы лебёдок"),
         QStringLiteral("Время работы, моточасы")},
    };
    // A pointer to member, not to the data: each use goes through session_.results() again, so a
    // view keeps no address inside an earlier set of results.
    views_[0].member = &Results::lvLoad;
    views_[0].build = &FillCycleView;
    views_[0].fixedSwitch = 0;
    views_[1].member = &Results::lvTimes;
    views_[1].build = &FillMechanismHoursView;
    views_[2].member = &Results::lvLebs;
    views_[2].build = &FillWinchHoursView;
    // The band buttons start from the widths the session already groups by, so the choice shown
    // agrees with the first results.
    const PipelineOptions& pipeline = session_.session().pipelineOptions();
    const std::array<int, 3> sessionBands = {pipeline.bandCycles, pipeline.bandMechanisms,
                                             pipeline.bandWinches};

    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("StatisticsTabs"));
    for (std::size_t i = 0; i < views_.size(); ++i)
        tabs_->addTab(BuildView(views_[i], names[i], sessionBands[i]), names[i].tab);
    // The crane's switch starts on; no rebuild touches it afterwards.
    views_[0].switches[0]->setChecked(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs_);
    // Nothing is filled in the constructor; tables and charts stay empty until the session
    // announces results or a band is clicked with valid data.
    connect(&session_, &SessionModel::resultsChanged, this, &StatisticsPage::Refresh);
}

// The handlers connected below hold a reference to `view`, so the entries of views_ must stay at
// their addresses as long as these widgets live.
QWidget* StatisticsPage::BuildView(View& view, const Names& names, int bandWidth) {
    auto* tab = new QWidget;
    view.tab = tab;

    auto* caption = new QLabel(names.caption);
    // Two columns, number and band, precede the units. FillTable relies on the same offset of 2.
    view.table = new QTableWidget(0, static_cast<int>(names.units.size()) + 2);
    view.table->setObjectName(names.table);
    view.table->setHorizontalHeaderLabels(
        QStringList{QStringLiteral("№"), QStringLiteral("Нагрузка, %")} + names.units);
    view.table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.table->setSelectionBehavior(QAbstractItemView::SelectRows);
    view.table->verticalHeader()->setVisible(false);
    view.table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.table->verticalHeader()->setDefaultSectionSize(view.table->fontMetrics().height() + 6);
    view.table->horizontalHeader()->setStretchLastSection(true);
    // Sized once for the widest band label rather than measured over all rows.
    view.table->setColumnWidth(
        0, view.table->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 16);
    view.table->setColumnWidth(
        1, view.table->fontMetrics().horizontalAdvance(QStringLiteral("от 121% до 140%")) + 16);
    view.table->setAccessibleName(names.caption);
    caption->setBuddy(view.table);
    // The second tab's text ends in a blank, which must not get into the file name.
    const QString tableName = names.tab.trimmed();
    // Handed on as a function, so the name can be made from the results present at the time of
    // saving and not from those present while the page is built.
    const auto fileName = [this, tableName] {
        return TableFileName(tableName, session_.results());
    };
    AddCsvExport(view.table, fileName);

    auto* bandGroup = MakeGroup(names.bands, QStringLiteral(" Шаг нагрузки, % "));
    auto* bandLayout = new QHBoxLayout(bandGroup);
    view.bands = new QButtonGroup(bandGroup);
    // The width itself serves as the button id, so checkedId() yields it directly. If bandWidth is
    // not among kBandWidths, no button is checked and checkedId() is -1; the readers therefore
    // pass the id through EffectiveBandWidth.
    for (int width : kBandWidths) {
        auto* button = new QRadioButton(QString::number(width));
        view.bands->addButton(button, width);
        bandLayout->addWidget(button);
        button->setChecked(width == bandWidth);
    }
    // idClicked, like the clicked signals used below, comes from a click and not from setChecked.
    // Ticking boxes while the page is filled therefore does not run the handlers again.
    connect(view.bands, &QButtonGroup::idClicked, this, [this, &view] { BandClick(view); });

    auto* switchGroup = MakeGroup(QString(), QStringLiteral(" Отображать "));
    auto* switchLayout = new QVBoxLayout(switchGroup);
    for (qsizetype i = 0; i < names.switches.size(); ++i) {
        auto* box = new QCheckBox(names.units[i]);
        box->setObjectName(names.switches[i]);
        switchLayout->addWidget(box);
        view.switches.push_back(box);
        connect(box, &QCheckBox::clicked, this, [this, &view] { SwitchClick(view); });
    }

    auto* group3D = MakeGroup(names.view3D, QStringLiteral(" 3D вид "));
    auto* layout3D = new QHBoxLayout(group3D);
    auto* off3D = new QRadioButton(QStringLiteral("Выкл."));
    view.on3D = new QRadioButton(QStringLiteral("Вкл. "));
    view.on3D->setChecked(true);
    layout3D->addWidget(off3D);
    layout3D->addWidget(view.on3D);
    // Both buttons lead to one handler, which looks at on3D alone; off3D needs no member of its
    // own.
    for (QRadioButton* button : {off3D, view.on3D})
        connect(button, &QRadioButton::clicked, this, [this, &view] { View3DClick(view); });

    auto* print = new QPushButton(QStringLiteral("Печать"));
    print->setObjectName(names.print);
    connect(print, &QPushButton::clicked, this, [this, &view] { PrintClick(view); });
    auto* save = new QPushButton(QStringLiteral("Сохранить"));
    save->setObjectName(names.save);
    connect(save, &QPushButton::clicked, this, [this, &view] { SaveClick(view); });
    auto* saveCsv = new QPushButton(QString::fromUtf8(kSaveCsvCaption));
    saveCsv->setObjectName(names.table + QStringLiteral("CsvButton"));
    connect(saveCsv, &QPushButton::clicked, this,
            [this, &view, fileName] { SaveViewAsCsv(this, *view.table->model(), fileName()); });

    view.chart = new ChartWidget;
    view.chart->setObjectName(names.chart);
    view.chart->SetTitle(names.chartTitle);
    view.chart->SetAxisTitle(ChartWidget::Axis::Bottom, QStringLiteral("Нагрузка, %"));
    view.chart->SetAxisTitle(ChartWidget::Axis::Left, names.leftTitle);
    view.chart->setAccessibleName(names.chartTitle);
    view.chart->setMinimumHeight(260);
    // Cycles are counted; hours may be fractions.
    view.chart->SetTickBase(ChartWidget::Axis::Left, view.member == &Results::lvLoad ? 1 : 0);

    auto* controls = new QVBoxLayout;
    controls->addWidget(bandGroup);
    controls->addWidget(switchGroup);
    controls->addWidget(group3D);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(print);
    buttons->addWidget(save);
    controls->addLayout(buttons);
    // The first row now belongs to `controls`, so the variable is free for the second one.
    buttons = new QHBoxLayout;
    buttons->addWidget(saveCsv);
    controls->addLayout(buttons);
    controls->addStretch();

    // The chart gets the larger share, so its axis titles have room; the operator can move the
    // boundary. The controls stand beside both.
    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->setObjectName(names.chart + QStringLiteral("Splitter"));
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(view.table);
    splitter->addWidget(view.chart);
    // The stretch factors divide later changes of height 1 to 2, and setSizes gives the first
    // division the same ratio.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 2);
    splitter->setSizes({1000, 2000}); // weights until the first layout
    // Room for the header and three rows, the least the table keeps when the operator drags the
    // boundary.
    view.table->setMinimumHeight(view.table->horizontalHeader()->sizeHint().height() +
                                 3 * view.table->verticalHeader()->defaultSectionSize());
    auto* body = new QHBoxLayout;
    body->addWidget(splitter, 1);
    body->addLayout(controls);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(caption);
    layout->addLayout(body, 1);
    return tab;
}

void StatisticsPage::Refresh() {
    // Each view is filled, including one whose tab is then hidden, so a tab that becomes visible
    // again already holds current figures.
    for (View& view : views_)
        ShowView(view);
    const Results& results = session_.results();
    ApplyMonitoringSwitches(results.mechanismMonitoring, results.winchMonitoring);
}

std::array<int, 3> StatisticsPage::BandWidths() const {
    std::array<int, 3> widths{};
    // The same conversion is used in BandClick and FillChart, so grouping, axis ticks and the
    // widths given to the session agree.
    for (std::size_t i = 0; i < views_.size(); ++i)
        widths[i] = EffectiveBandWidth(views_[i].bands->checkedId());
    return widths;
}

void StatisticsPage::ApplyMonitoringSwitches(bool mechanisms, bool winches) {
    // The index is looked up from the tab's widget, not assumed from its place in views_. The
    // cycles tab is not touched here and stays visible.
    tabs_->setTabVisible(tabs_->indexOf(views_[1].tab), mechanisms);
    tabs_->setTabVisible(tabs_->indexOf(views_[2].tab), winches);
}

void StatisticsPage::BandClick(View& view) {
    // The band choice is kept either way; without valid data there is nothing to group.
    const std::array<int, 3> bands = BandWidths();
    // The session takes the three widths together, so the two views that were not clicked pass the
    // choice they already had.
    session_.SetBandWidths(bands[0], bands[1], bands[2]);
    if (!session_.valid())
        return;
    Results& results = session_.results();
    StatisticsView& shown = results.*view.member;
    // Only the clicked view is built anew from the image; the other two keep their figures. The
    // build call finishes before its result replaces the old view, so the old view's switch states
    // can still be passed in and carried over.
    shown = view.build(session_.image(), EffectiveBandWidth(view.bands->checkedId()),
                       session_.locale(), shown.seriesSwitchOn);
    ShowView(view);
}

void StatisticsPage::SwitchClick(View& view) {
    // No refill is needed: the chart already holds all series, and only their visibility, the left
    // axis and the legend change.
    ApplySwitches(view);
}

void StatisticsPage::View3DClick(View& view) {
    view.chart->Set3D(view.on3D->isChecked());
}

void StatisticsPage::PrintClick(View& view) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    // When AskPrinter returns false the click ends silently; a message appears only if the chart
    // itself fails to print.
    if (!CurrentPrompt().AskPrinter(this, printer))
        return;
    if (!view.chart->Print(printer))
        ShowFailure(this, QStringLiteral("Не удалось напечатать график."));
}

void StatisticsPage::SaveClick(View& view) {
    const auto path = CurrentPrompt().AskSaveFile(
        this, QStringLiteral("Сохранение графика"), pictureFolder_, QString(),
        QStringLiteral("Bitmaps (*.bmp)"), QStringLiteral("bmp"));
    if (!path)
        return;
    // The format is named explicitly and does not depend on the ending of the chosen path.
    if (!view.chart->SaveImage(*path, "BMP"))
        ShowFailure(this, QStringLiteral("Не удалось сохранить график в файл ") + *path);
}

void StatisticsPage::ShowView(View& view) {
    const StatisticsView& shown = session_.results().*view.member;
    // Switches are only turned on here, never off, so a box the operator ticked stays ticked even
    // if the new view has that series off. Without a fixed switch, stored states 0,1,0 and boxes
    // 1,0,0 give 1,1,0. The size check allows a view with fewer states than boxes.
    for (std::size_t i = 0; i < view.switches.size(); ++i)
        if (static_cast<int>(i) != view.fixedSwitch && i < shown.seriesSwitchOn.size() &&
            shown.seriesSwitchOn[i])
            view.switches[i]->setChecked(true);
    // The boxes must be final before this point, because FillChart ends in ApplySwitches, which
    // reads them and writes them back into the results.
    FillTable(view);
    FillChart(view);
}

void StatisticsPage::FillTable(View& view) {
    const StatisticsView& shown = session_.results().*view.member;
    QTableWidget* table = view.table;
    // Painting is held back while the cells are replaced and has to be turned on again at the end,
    // or the table would stay frozen.
    table->setUpdatesEnabled(false);
    table->clearContents();
    table->setRowCount(static_cast<int>(shown.rows.size()));
    const auto put = [table](int row, int column, const std::string& text) {
        // setItem hands the item over to the table, which deletes it at the next clearContents.
        // The flags leave out editing but allow selecting rows.
        auto* item = new QTableWidgetItem(Q(text));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        table->setItem(row, column, item);
    };
    for (std::size_t r = 0; r < shown.rows.size(); ++r) {
        const StatisticsRow& row = shown.rows[r];
        const int rowIndex = static_cast<int>(r);
        put(rowIndex, 0, row.caption);
        put(rowIndex, 1, row.band);
        // Values begin at column 2, and those without a column are dropped: four units make six
        // columns, so v runs from 0 to 3 at most.
        for (std::size_t v = 0; v < row.values.size() && v + 2 < std::size_t(table->columnCount());
             ++v)
            put(rowIndex, static_cast<int>(v) + 2, row.values[v]);
    }
    table->setUpdatesEnabled(true);
}

void StatisticsPage::FillChart(View& view) {
    const StatisticsView& shown = session_.results().*view.member;
    view.chart->Clear();
    // Series that are switched off are added as well. The chart's index then equals the index of
    // the switch, which ApplySwitches relies on.
    for (const ChartSeries& series : shown.series) {
        QVector<QPointF> points;
        QStringList labels;
        points.reserve(static_cast<qsizetype>(series.points.size()));
        for (const ChartPoint& point : series.points) {
            points.append(QPointF(point.x, point.y));
            labels.append(Q(point.label));
        }
        view.chart->AddSeries(Q(series.title), ChartWidget::SeriesStyle::StairArea, points, labels);
    }
    // Ticks on the edges of the bands the table lists.
    view.chart->SetTickBase(ChartWidget::Axis::Bottom, EffectiveBandWidth(view.bands->checkedId()));
    // Comes last, since visibility can only be set on series that have already been added.
    ApplySwitches(view);
}

// Takes the check boxes as the source and carries their states to the stored view, the chart's
// series, the left axis and the legend.
void StatisticsPage::ApplySwitches(View& view) {
    std::vector<bool> on;
    for (QCheckBox* box : view.switches)
        on.push_back(box->isChecked());
    StatisticsView& shown = session_.results().*view.member;
    // The next decoding starts from the switches as the operator left them.
    shown.seriesSwitchOn = on;
    // A series with no switch of its own is hidden, which also keeps the index inside `on`.
    for (int i = 0; i < view.chart->SeriesCount(); ++i)
        view.chart->SetSeriesVisible(i, static_cast<std::size_t>(i) < on.size() &&
                                            on[static_cast<std::size_t>(i)]);
    // The top of the left axis depends on which series are on, so it is worked out again after
    // each switch; the bottom stays at 0.
    view.chart->SetRange(ChartWidget::Axis::Left, 0, AxisMaximum(shown, on));
    view.chart->SetLegendVisible(LegendVisible(on));
}

} // namespace kovl
