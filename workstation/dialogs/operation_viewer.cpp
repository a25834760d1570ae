/*
 * Shows one operation as a chart beside a check list, page-width buttons and a 3D switch. The
 * constructor builds the widgets, fills the chart and only then connects the signals. The rows of
 * the check list, view_.series and the chart's series share one index order, and the code passes
 * from one to the other by that index alone. A changed check goes through ApplyChecks, a page
 * button through ApplyPage, and scrolling or zooming through AdaptToVisibleRange. All three set
 * the left axis again, because its maximum depends on which series are checked.
 */
#include "workstation/dialogs/operation_viewer.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "qtui/chart_widget.h"
#include "qtui/prompt.h"
#include "qtui/text_conversion.h"

namespace kovl {
namespace {

// Ids of the entries checked at the start. An id is the entry's position in the list given to
// RadioGroup, so "Цикл", third of the pages, is 2 and "Вкл.", second of the 3D entries, is 1.
// Reordering those lists means changing these values, and PointsPerPage receives the page ids too.
constexpr int kPageCycle = 2;
constexpr int kView3DOn = 1;
// Point labels of the loads are readable up to this many visible seconds, bottom labels up to
// the next. A page of 20 seconds runs from a point to the point 20 seconds later, so its axis
// reads 1 to 20 from the start of the operation.
constexpr double kPointLabelSeconds = 20;
constexpr double kBottomLabelSeconds = 60;

// Returns the box and hands the button group back through `group`. The group belongs to `owner`,
// while the box gets its parent later, when the caller puts it into a layout. Each button's id is
// its index in `items`.
QGroupBox* RadioGroup(const char* name, const QString& title, const QStringList& items, int checked,
                      QButtonGroup*& group, QWidget* owner) {
    auto* box = new QGroupBox(title);
    box->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(box);
    group = new QButtonGroup(owner);
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items[i]);
        radio->setChecked(i == checked);
        group->addButton(radio, i);
        layout->addWidget(radio);
    }
    return box;
}

QPushButton* Button(const char* name, const QString& text, const QString& hint) {
    auto* button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    // Push buttons in a QDialog are auto-default otherwise, and Enter would then press one of
    // them, such as switching all series off.
    button->setAutoDefault(false);
    return button;
}

} // namespace

OperationViewer::OperationViewer(const OperationView& view, QWidget* parent)
    : QDialog(parent), view_(view) {
    setObjectName(QStringLiteral("TfOper"));
    setWindowTitle(QStringLiteral("Оперативная информация"));

    chart_ = new ChartWidget;
    chart_->setObjectName(QStringLiteral("Chart"));
    chart_->setAccessibleName(QStringLiteral("Оперативная информация"));

    auto* showBox = new QGroupBox(QStringLiteral(" Отображать "));
    auto* showLayout = new QVBoxLayout(showBox);
    show_ = new QListWidget;
    show_->setObjectName(QStringLiteral("clbShow"));
    show_->setAccessibleName(QStringLiteral("Отображать"));
    show_->setUniformItemSizes(true);
    for (const OperationSeries& series : view_.series) {
        // Entries are added in the order of view_.series, so row i stands for series i.
        // ApplyChecks depends on this.
        auto* item = new QListWidgetItem(Q(series.checkListText), show_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(series.checked ? Qt::Checked : Qt::Unchecked);
    }
    // Every series in view: the list is as tall as its entries, never scrolled.
    show_->setMinimumHeight(show_->sizeHintForRow(0) * show_->count() + 2 * show_->frameWidth());
    show_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    showLayout->addWidget(show_);
    auto* allOff = Button("bbAllOff", QStringLiteral("Выключить все"), QString());
    showLayout->addWidget(allOff);

    QGroupBox* pageBox = RadioGroup(
        "rgPage", QStringLiteral(" Страница "),
        {QStringLiteral("20 секунд"), QStringLiteral("1 минута"), QStringLiteral("Цикл")},
        kPageCycle, page_, this);
    QGroupBox* view3DBox =
        RadioGroup("rgView3D", QStringLiteral(" 3D вид "),
                   {QStringLiteral("Выкл."), QStringLiteral("Вкл.")}, kView3DOn, view3D_, this);

    auto* print =
        Button("bbPrint", QStringLiteral("Печать"), QStringLiteral("Вывод графика на принтер"));
    auto* save = Button("bbSave", QStringLiteral("Сохранить"),
                        QStringLiteral("Сохранить в виде графического файла"));
    auto* exit = Button("bbExit", QStringLiteral("Выход"), QStringLiteral("Закрыть окно"));

    auto* side = new QVBoxLayout;
    side->addWidget(showBox, 1);
    side->addWidget(pageBox);
    side->addWidget(view3DBox);
    side->addWidget(print);
    side->addWidget(save);
    side->addWidget(exit);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(chart_, 1);
    layout->addLayout(side);
    // The list decides the height; on a 1366x768 screen the window still fits with its frame.
    resize(QSize(1000, 600).expandedTo(minimumSizeHint()));

    // FillChart reads the check states and both button groups, so it follows their creation. It
    // runs before the connections, so nothing it changes comes back through the handlers below; it
    // calls ApplyChecks and ApplyPage itself.
    FillChart();

    connect(show_, &QListWidget::itemChanged, this, &OperationViewer::CheckChanged);
    connect(allOff, &QPushButton::clicked, this, &OperationViewer::AllOff);
    // idClicked also comes when the entry already checked is clicked again, so a second click on
    // "Цикл" brings the whole cycle back after zooming.
    connect(page_, &QButtonGroup::idClicked, this, [this](int) { ApplyPage(); });
    connect(view3D_, &QButtonGroup::idClicked, this,
            [this](int id) { chart_->Set3D(id == kView3DOn); });
    connect(chart_, &ChartWidget::viewChanged, this, &OperationViewer::AdaptToVisibleRange);
    connect(print, &QPushButton::clicked, this, &OperationViewer::PrintChart);
    connect(save, &QPushButton::clicked, this, &OperationViewer::SaveChart);
    connect(exit, &QPushButton::clicked, this, &OperationViewer::reject);
}

OperationViewer::~OperationViewer() = default;

// Loads the chart from view_, then lets ApplyChecks and ApplyPage set visibility, ranges and
// labels.
void OperationViewer::FillChart() {
    chart_->SetAxisTitle(ChartWidget::Axis::Bottom, QStringLiteral("Время, с"));
    chart_->SetAxisTitle(ChartWidget::Axis::Left, QStringLiteral("Нагрузка, %"));
    chart_->SetTitle(Q(view_.title));
    chart_->SetPanningEnabled(true);
    chart_->SetTickBase(ChartWidget::Axis::Left, 1);
    chart_->SetTickBase(ChartWidget::Axis::Right, 1);
    chart_->SetTickBase(ChartWidget::Axis::Bottom, 1); // whole seconds
    chart_->Set3D(view3D_->checkedId() == kView3DOn);
    for (std::size_t s = 0; s < view_.series.size(); ++s) {
        const OperationSeries& series = view_.series[s];
        // The two lists run in parallel: labels[i] belongs to points[i].
        QVector<QPointF> points;
        QStringList labels;
        points.reserve(static_cast<qsizetype>(series.points.size()));
        labels.reserve(static_cast<qsizetype>(series.points.size()));
        for (const ChartPoint& p : series.points) {
            points.append(QPointF(p.x, p.y));
            labels.append(Q(p.label));
        }
        // The first kChannelSeriesCount series are the channel loads, joined by straight lines.
        // The bands after them are drawn as steps, so a change shows as a vertical edge and not as
        // a slope.
        chart_->AddSeries(Q(series.name),
                          s < kChannelSeriesCount ? ChartWidget::SeriesStyle::Line
                                                  : ChartWidget::SeriesStyle::StepLine,
                          points, labels);
    }
    chart_->SetRange(ChartWidget::Axis::Left, 0, view_.leftAxisMax);
    if (view_.found)
        chart_->SetRange(ChartWidget::Axis::Right, 0, view_.rightAxisMax);
    // The series must be in the chart by now: ApplyChecks goes no further than SeriesCount() and
    // would set no visibility on an empty chart.
    ApplyChecks();
    ApplyPage();
}

// Check states by row, which is also by series index.
std::vector<bool> OperationViewer::Shown() const {
    std::vector<bool> shown;
    for (int i = 0; i < show_->count(); ++i)
        shown.push_back(show_->item(i)->checkState() == Qt::Checked);
    return shown;
}

void OperationViewer::CheckChanged(QListWidgetItem*) {
    ApplyChecks();
}

void OperationViewer::AllOff() {
    {
        // Every setCheckState would otherwise emit itemChanged and run ApplyChecks once per row.
        // With the signals held back, the single call at the end does the work for all rows.
        const QSignalBlocker blocker(show_);
        for (int i = 0; i < show_->count(); ++i)
            show_->item(i)->setCheckState(Qt::Unchecked);
    }
    show_->viewport()->update();
    ApplyChecks();
}

// Brings the chart in line with the check list: visibility of each series, then the left axis
// maximum and title, which both depend on what is shown.
void OperationViewer::ApplyChecks() {
    const std::vector<bool> shown = Shown();
    for (std::size_t s = 0; s < shown.size() && static_cast<int>(s) < chart_->SeriesCount(); ++s)
        chart_->SetSeriesVisible(static_cast<int>(s), shown[s]);
    chart_->SetRange(ChartWidget::Axis::Left, 0, LeftAxisMaximumAfterChange(view_, shown));
    chart_->SetAxisTitleVisible(ChartWidget::Axis::Left, LeftAxisTitleVisible(shown));
}

// Sets the visible time span for the chosen page. The length comes from the first series, so
// view_.series must hold at least one, even if it has no points.
void OperationViewer::ApplyPage() {
    const std::size_t count = view_.series[0].points.size();
    const double last = count == 0 ? 0 : static_cast<double>(count - 1);
    const std::size_t perPage = PointsPerPage(page_->checkedId());
    if (perPage == 0) {
        // The whole cycle: 61 points give last = 60 and an axis from 0 to 60. With no point or a
        // single one last is 0, and the minimum of 1 keeps the axis from having zero width.
        chart_->SetRange(ChartWidget::Axis::Bottom, 0, std::max(last, 1.0));
    } else {
        // A page keeps its left edge where the operator has scrolled to.
        const double width = static_cast<double>(perPage);
        // With perPage 20 and last 60, a left edge of 47.6 is floored to 47 and then limited to
        // 40, so the page shows 40 to 60. For an operation shorter than the page, last - width is
        // negative; the inner max raises it to 0, since std::clamp needs an upper bound not below
        // the lower one, and the page starts at 0.
        const double start = std::clamp(std::floor(chart_->Range(ChartWidget::Axis::Bottom).first),
                                        0.0, std::max(0.0, last - width));
        chart_->SetRange(ChartWidget::Axis::Bottom, start, start + width);
    }
    AdaptToVisibleRange();
}

// Also runs after every scroll or zoom the chart reports, so the left axis returns to 0 up to its
// computed maximum each time. The bottom axis is only read here.
void OperationViewer::AdaptToVisibleRange() {
    chart_->SetRange(ChartWidget::Axis::Left, 0, LeftAxisMaximumAfterChange(view_, Shown()));
    const auto [from, to] = chart_->Range(ChartWidget::Axis::Bottom);
    const double seconds = to - from;
    // Both limits are inclusive: a span of exactly 20 seconds still has point labels, and one of
    // exactly 60 has bottom labels but no point labels.
    const bool pointLabels = seconds <= kPointLabelSeconds;
    // Only the channel loads get point labels; those of the bands are left as they are.
    for (int s = 0; s < static_cast<int>(kChannelSeriesCount) && s < chart_->SeriesCount(); ++s)
        chart_->SetPointLabelsVisible(s, pointLabels);
    chart_->SetBottomLabelsVisible(seconds <= kBottomLabelSeconds);
}

void OperationViewer::PrintChart() {
    QPrinter printer;
    // Set before the prompt, so the printer is already in landscape when the operator is asked.
    printer.setPageOrientation(QPageLayout::Landscape);
    if (!CurrentPrompt().AskPrinter(this, printer))
        return;
    if (!chart_->Print(printer))
        ShowFailure(this, QStringLiteral("Не удалось напечатать график."));
}

void OperationViewer::SaveChart() {
    const std::optional<QString> path = CurrentPrompt().AskSaveFile(
        this, QStringLiteral("Сохранение графика"), QString(), QString(),
        QStringLiteral("Bitmaps (*.bmp)"), QStringLiteral("bmp"));
    // Without a path nothing is written and nothing is reported.
    if (path && !chart_->SaveImage(*path, "BMP"))
        ShowFailure(this, QStringLiteral("Не удалось сохранить график в файл ") + *path);
}

void OperationViewer::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!view_.found && !messageShown_) {
        // Show events can come more than once, for example when a minimised window is restored.
        // The flag is set before the message opens, so a show event arriving meanwhile does not
        // raise a second one.
        messageShown_ = true;
        ShowFailure(this, Q(view_.message));
    }
}

// The exit button, Escape and the window's close button all end here through reject(). The chart
// is emptied and only the constructor fills it, so another showing takes a new viewer.
void OperationViewer::done(int result) {
    chart_->Clear();
    QDialog::done(result);
}

} // namespace kovl
