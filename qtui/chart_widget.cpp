#include "qtui/chart_widget.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QImage>
#include <QKeyEvent>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>
#include <QVBoxLayout>
#include <QValueAxis>

#include "qtui/axis_ticks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <vector>

namespace kovl {
namespace {

// Depth of the 3D look as parts of the visible ranges: the shadow sits up and to the right,
// as if the series stood in front of a back wall.
constexpr double kDepthX = 0.012;
constexpr double kDepthY = 0.03;
// Share of the visible range one arrow key moves the view.
constexpr double kKeyPanShare = 0.1;
// Size used for exports when the view was never laid out on screen.
const QSize kDefaultExportSize(900, 560);

// One colour per series of the largest chart (the viewer's 17), none of them grey, so no two
// series are told apart by their shadow alone.
const std::array<QColor, 18> kPalette = {
    QColor(0xd0, 0x30, 0x30), QColor(0x30, 0x70, 0xd0), QColor(0x30, 0xa0, 0x40),
    QColor(0xe0, 0xa0, 0x20), QColor(0x90, 0x40, 0xb0), QColor(0x20, 0xa0, 0xa0),
    QColor(0x88, 0x2d, 0x17), QColor(0xe6, 0x8f, 0xac), QColor(0x8d, 0xb6, 0x00),
    QColor(0x1f, 0x2f, 0x6f), QColor(0x00, 0x00, 0x00), QColor(0xc2, 0xb2, 0x80),
    QColor(0xb3, 0x44, 0x6c), QColor(0x2b, 0x3d, 0x26), QColor(0x7f, 0xb3, 0xe6),
    QColor(0xdc, 0xd3, 0x00), QColor(0xf3, 0x6c, 0x00), QColor(0x60, 0x4e, 0x97)};

// Room around a point label of the bottom axis: Qt Charts shortens a label that is wider than
// its share of the axis less twice its padding.
constexpr double kLabelGap = 14;
// Least room per tick label, in pixels, along and across the axes.
constexpr double kBottomTickPixels = 70;
constexpr double kLeftTickPixels = 40;

// Blanks after a blank become no-break spaces: the chart lays its title out as rich text,
// which would collapse a run of blanks into one.
QString KeepBlanks(const QString& text) {
    QString kept = text;
    for (qsizetype i = 1; i < kept.size(); ++i)
        if (kept[i] == u' ' && (kept[i - 1] == u' ' || kept[i - 1] == QChar(0x00A0)))
            kept[i] = QChar(0x00A0);
    return kept;
}

// Counts are shown as the tables show them: the locale's decimal separator, no grouping.
QLocale NumberLocale() {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

int MaxTicks(double pixels, double perTick, int fallback) {
    if (!(pixels > 0))
        return fallback;
    return std::max(2, static_cast<int>(pixels / perTick));
}

// Dynamic ticks from zero on a round step, labelled with just the decimals the step needs.
void ApplyTicks(QValueAxis* axis, double minimum, double maximum, int maxTicks, double base) {
    const double step = RoundTickStep(maximum - minimum, maxTicks, base);
    const QString format = QStringLiteral("%.%1f").arg(TickDecimals(step));
    if (axis->tickType() != QValueAxis::TicksDynamic)
        axis->setTickType(QValueAxis::TicksDynamic);
    if (axis->tickAnchor() != 0)
        axis->setTickAnchor(0);
    if (axis->tickInterval() != step)
        axis->setTickInterval(step);
    if (axis->labelFormat() != format)
        axis->setLabelFormat(format);
}

// Each value holds until the next x, so a histogram outline needs a corner at every step.
QVector<QPointF> StairPoints(const QVector<QPointF>& points) {
    QVector<QPointF> stairs;
    stairs.reserve(points.size() * 2);
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (i > 0)
            stairs.append(QPointF(points[i].x(), points[i - 1].y()));
        stairs.append(points[i]);
    }
    return stairs;
}

QVector<QPointF> Shifted(const QVector<QPointF>& points, double dx, double dy) {
    QVector<QPointF> shifted;
    shifted.reserve(points.size());
    for (const QPointF& p : points)
        shifted.append(QPointF(p.x() + dx, p.y() + dy));
    return shifted;
}

// The chart view with keyboard and mouse panning handed back to the owner.
class PanView final : public QChartView {
  public:
    PanView(QChart* chart, QWidget* parent) : QChartView(chart, parent) {
        setFocusPolicy(Qt::StrongFocus);
        setRenderHint(QPainter::Antialiasing);
    }

    std::function<bool()> panningEnabled;
    std::function<void(double pixels)> panPixels;
    std::function<void(int direction)> panStep;
    std::function<void()> doubleClicked;

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && doubleClicked) {
            doubleClicked();
            event->accept();
            return;
        }
        QChartView::mouseDoubleClickEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (panningEnabled() && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
            panStep(event->key() == Qt::Key_Left ? -1 : 1);
            event->accept();
            return;
        }
        QChartView::keyPressEvent(event);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (panningEnabled() && event->button() == Qt::LeftButton) {
            dragging_ = true;
            last_ = event->position();
            event->accept();
            return;
        }
        QChartView::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (dragging_) {
            panPixels(last_.x() - event->position().x());
            last_ = event->position();
            event->accept();
            return;
        }
        QChartView::mouseMoveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (dragging_ && event->button() == Qt::LeftButton) {
            dragging_ = false;
            event->accept();
            return;
        }
        QChartView::mouseReleaseEvent(event);
    }

  private:
    bool dragging_ = false;
    QPointF last_;
};

// Deduced, so the window's private series record need not be named here.
template <class SeriesRecord> void PaintSeries(SeriesRecord& item, const QColor& color) {
    // The depth is a deeper, translucent shade of the series' own colour: lying under every
    // series line, it never takes another series' colour or turns a series grey.
    QColor shadowColor = color.darker(150);
    shadowColor.setAlpha(item.style == ChartWidget::SeriesStyle::StairArea ? 120 : 70);
    if (item.style == ChartWidget::SeriesStyle::StairArea) {
        auto* shadow = static_cast<QAreaSeries*>(item.shadow);
        shadow->setPen(QPen(shadowColor, 1));
        shadow->setBrush(shadowColor);
        auto* area = static_cast<QAreaSeries*>(item.main);
        area->setPen(QPen(color.darker(130), 1.5));
        QColor fill = color;
        fill.setAlpha(170);
        area->setBrush(fill);
    } else {
        item.shadowLine->setPen(QPen(shadowColor, 3));
        item.mainLine->setPen(QPen(color, 2));
    }
}

} // namespace

struct ChartWidget::State {
    struct Series {
        QString title;
        SeriesStyle style = SeriesStyle::Line;
        QVector<QPointF> points;  // as given
        QVector<QPointF> outline; // as drawn (stair corners added)
        QStringList labels;
        QAbstractSeries* main = nullptr;
        QLineSeries* mainLine = nullptr; // the outline (upper line of an area)
        QAbstractSeries* shadow = nullptr;
        QLineSeries* shadowLine = nullptr;
        QLineSeries* shadowBase = nullptr;
        QLineSeries* labelSeries = nullptr; // carries the point labels at the given points only
        bool visible = true;
        bool pointLabels = false;
    };
    struct Range {
        double minimum = 0, maximum = 1;
        bool set = false;
    };

    QObject* owner = nullptr; // the widget; parent of the axes not attached
    QString title;            // as given; the chart holds it with its blanks kept
    QChart* chart = nullptr;
    PanView* view = nullptr;
    QValueAxis* left = nullptr;
    QValueAxis* right = nullptr;
    QValueAxis* bottomValues = nullptr;
    QCategoryAxis* bottomLabels = nullptr;
    QAbstractAxis* bottom = nullptr; // the one attached
    std::vector<Series> series;
    // Series of the last Clear, reused in order by the next AddSeries calls: recreating the
    // chart items costs more than replacing their points.
    std::deque<Series> spare;
    Range leftRange, bottomRange;
    std::vector<Range> zoomStack;
    bool rightShown = false;
    double rightMinimum = 0, rightMaximum = 1;
    bool leftWhole = false;
    double bottomBase = 0;
    // Shadows must lie below every series line; new chart items go on top of the old ones.
    bool restackPending = false;
    // What the shown bottom labels were chosen for: range, plot width, spacing.
    std::array<double, 4> labelsChosenFor{};
    bool bottomLabelsVisible = false;
    bool is3D = true;
    bool panning = false;
    bool syncPending = false;

    std::pair<double, double> EffectiveBottom() const {
        if (bottomRange.set)
            return {bottomRange.minimum, bottomRange.maximum};
        double low = std::numeric_limits<double>::max();
        double high = std::numeric_limits<double>::lowest();
        for (const Series& s : series)
            for (const QPointF& p : s.points) {
                low = std::min(low, p.x());
                high = std::max(high, p.x());
            }
        if (low > high)
            return {0, 1};
        return {low, high > low ? high : low + 1};
    }
    std::pair<double, double> EffectiveLeft() const {
        if (leftRange.set)
            return {leftRange.minimum, leftRange.maximum};
        double high = 0;
        for (const Series& s : series)
            for (const QPointF& p : s.points)
                high = std::max(high, p.y());
        return {0, high > 0 ? high * 1.1 : 1};
    }

    void AttachAll(QAbstractAxis* axis) {
        for (Series& s : series)
            for (QAbstractSeries* item :
                 {s.shadow, s.main, static_cast<QAbstractSeries*>(s.labelSeries)})
                if (item)
                    item->attachAxis(axis);
    }

    void ChooseBottomAxis() {
        const Series* labelled = nullptr;
        for (const Series& s : series)
            if (!s.labels.isEmpty()) {
                labelled = &s;
                break;
            }
        QAbstractAxis* wanted = bottomValues;
        if (bottomLabelsVisible && labelled) {
            ChooseBottomLabels(*labelled);
            wanted = bottomLabels;
        }
        if (wanted == bottom)
            return;
        if (bottom) {
            chart->removeAxis(bottom);
            bottom->setParent(owner);
        }
        bottom = wanted;
        chart->addAxis(bottom, Qt::AlignBottom);
        AttachAll(bottom);
    }

    // The labels of the points in the visible range, every `spacing` units: as few as it
    // takes for each to fit the share of the axis Qt Charts gives it, so none is shortened.
    // Qt Charts lays out every category, visible or not, so only the visible ones are added.
    void ChooseBottomLabels(const Series& labelled) {
        const auto [from, to] = EffectiveBottom();
        const double width = chart->plotArea().width() > 0 ? chart->plotArea().width()
                                                           : std::max(200, view->width() - 120);
        const QFontMetricsF metrics(bottomLabels->labelsFont());
        double widest = 0;
        for (qsizetype i = 0; i < labelled.points.size() && i < labelled.labels.size(); ++i) {
            const double x = labelled.points[i].x();
            if (x >= from - 1e-9 && x <= to + 1e-9)
                widest = std::max(widest, metrics.boundingRect(labelled.labels[i]).width());
        }
        const double span = to > from ? to - from : 1;
        double spacing = LabelSpacing(width / span, widest, kLabelGap);
        // The share per label counts the axis start as one more boundary.
        for (int attempt = 0; attempt < 16; ++attempt) {
            const double count =
                static_cast<double>(MultiplesInRange(from, to, spacing).size()) + 1;
            if (width / count - kLabelGap >= widest)
                break;
            spacing = LabelSpacing(width / span, widest, kLabelGap + (spacing * width / span));
        }
        const std::array<double, 4> chosen = {from, to, std::round(width), spacing};
        if (chosen == labelsChosenFor && bottom == bottomLabels)
            return;
        labelsChosenFor = chosen;
        for (const QString& label : bottomLabels->categoriesLabels())
            bottomLabels->remove(label);
        bottomLabels->setStartValue(from);
        // Category labels must be unique and their values increasing.
        double last = from;
        for (qsizetype i = 0; i < labelled.points.size() && i < labelled.labels.size(); ++i) {
            const double x = labelled.points[i].x();
            const QString& label = labelled.labels[i];
            const double multiple = std::round(x / spacing) * spacing;
            if (x <= last || x > to + 1e-9 || std::fabs(x - multiple) > 1e-9 || label.isEmpty() ||
                bottomLabels->categoriesLabels().contains(label))
                continue;
            bottomLabels->append(label, x);
            last = x;
        }
    }

    void ApplyRanges() {
        const auto [bottomMin, bottomMax] = EffectiveBottom();
        bottomValues->setRange(bottomMin, bottomMax);
        bottomLabels->setRange(bottomMin, bottomMax);
        const auto [leftMin, leftMax] = EffectiveLeft();
        // An all-zero chart still needs a drawable axis; the requested maximum is kept.
        left->setRange(leftMin, leftMax > leftMin ? leftMax : leftMin + 1);
        ApplyAllTicks();
        UpdateShadows();
    }

    void ApplyAllTicks() {
        const QRectF plot = chart->plotArea();
        const int leftTicks = MaxTicks(plot.height(), kLeftTickPixels, 6);
        const double leftBase = leftWhole ? 1 : 0;
        ApplyTicks(left, left->min(), left->max(), leftTicks, leftBase);
        if (rightShown)
            ApplyTicks(right, right->min(), right->max(), leftTicks, leftBase);
        ApplyTicks(bottomValues, bottomValues->min(), bottomValues->max(),
                   MaxTicks(plot.width(), kBottomTickPixels, 10), bottomBase);
    }

    // Takes every series line out and puts it back after all shadows, in the series' order.
    void Restack() {
        restackPending = false;
        for (Series& s : series)
            for (QAbstractSeries* item : {s.main, static_cast<QAbstractSeries*>(s.labelSeries)})
                if (item)
                    chart->removeSeries(item);
        for (Series& s : series)
            for (QAbstractSeries* item : {s.main, static_cast<QAbstractSeries*>(s.labelSeries)})
                if (item) {
                    chart->addSeries(item);
                    item->attachAxis(left);
                    item->attachAxis(bottom);
                }
        for (Series& s : series)
            SetLegendMarkersVisible(s.main, s.visible);
    }

    void UpdateShadows() {
        const auto [bottomMin, bottomMax] = EffectiveBottom();
        const auto [leftMin, leftMax] = EffectiveLeft();
        const double dx = (bottomMax - bottomMin) * kDepthX;
        const double dy = (leftMax > leftMin ? leftMax - leftMin : 1) * kDepthY;
        for (Series& s : series) {
            s.shadow->setVisible(s.visible && is3D);
            // A flat chart keeps no shadow points: a growing series would copy them all.
            if (!is3D)
                continue;
            s.shadowLine->replace(Shifted(s.outline, dx, dy));
            if (s.shadowBase && !s.outline.isEmpty())
                s.shadowBase->replace({QPointF(s.outline.front().x() + dx, leftMin + dy),
                                       QPointF(s.outline.back().x() + dx, leftMin + dy)});
        }
        UpdatePointLabels();
    }

    // Point labels are drawn unclipped, so that one at the edge of the plot stays whole; only
    // the points in the visible range carry one, or labels of hidden points would stand over
    // the axes.
    void UpdatePointLabels() {
        const auto [from, to] = EffectiveBottom();
        for (Series& s : series) {
            if (!s.labelSeries)
                continue;
            QVector<QPointF> shown;
            for (const QPointF& p : s.points)
                if (p.x() >= from - 1e-9 && p.x() <= to + 1e-9)
                    shown.append(p);
            s.labelSeries->replace(shown);
        }
    }

    // Axis labels are laid out as rich text on every range change, so a rebuild of many series
    // applies ranges and shadows once: when the owner sets a range, before an export, or
    // before the next paint.
    void DropSpare() {
        for (Series& item : spare) {
            for (QAbstractSeries* part :
                 {item.shadow, item.main, static_cast<QAbstractSeries*>(item.labelSeries)})
                if (part) {
                    chart->removeSeries(part);
                    delete part;
                }
        }
        spare.clear();
    }

    void SetLegendMarkersVisible(QAbstractSeries* item, bool visible) {
        for (QLegendMarker* marker : chart->legend()->markers(item))
            marker->setVisible(visible);
    }

    void Sync() {
        syncPending = false;
        DropSpare();
        if (restackPending)
            Restack();
        // The legend may recreate markers as series change; only the owners' series show.
        for (Series& item : series) {
            HideFromLegend(item.shadow);
            if (item.labelSeries)
                HideFromLegend(item.labelSeries);
        }
        ChooseBottomAxis();
        ApplyRanges();
    }
    void ScheduleSync() {
        if (syncPending)
            return;
        syncPending = true;
        // Dropped with the owner: the call runs in its context.
        QMetaObject::invokeMethod(
            owner,
            [this] {
                if (syncPending)
                    Sync();
            },
            Qt::QueuedConnection);
    }
    void SyncNow() {
        if (syncPending)
            Sync();
    }

    void HideFromLegend(QAbstractSeries* item) { SetLegendMarkersVisible(item, false); }
};

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent), state_(std::make_unique<State>()) {
    State& s = *state_;
    s.owner = this;
    s.chart = new QChart;
    s.chart->setLocalizeNumbers(true);
    s.chart->setLocale(NumberLocale());
    s.chart->legend()->setAlignment(Qt::AlignBottom);
    s.chart->layout()->setContentsMargins(0, 0, 0, 0);
    s.view = new PanView(s.chart, this);
    s.view->panningEnabled = [this] { return state_->panning; };
    s.view->panPixels = [this](double pixels) {
        const double width = state_->chart->plotArea().width();
        if (width <= 0)
            return;
        const auto [low, high] = BottomAxisRange();
        PanBottom(pixels * (high - low) / width);
    };
    s.view->doubleClicked = [this] { emit doubleClicked(); };
    s.view->panStep = [this](int direction) {
        const auto [low, high] = BottomAxisRange();
        PanBottom(direction * (high - low) * kKeyPanShare);
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(s.view);
    setFocusProxy(s.view);

    s.left = new QValueAxis(this);
    s.right = new QValueAxis(this);
    s.right->setGridLineVisible(false); // its ticks need not meet the left axis's grid
    s.bottomValues = new QValueAxis(this);
    s.bottomLabels = new QCategoryAxis(this);
    s.bottomLabels->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    s.chart->addAxis(s.left, Qt::AlignLeft);
    // A new plot size may hold more or fewer ticks and point labels.
    connect(s.chart, &QChart::plotAreaChanged, this, [this] {
        State& state = *state_;
        if (state.syncPending)
            return;
        state.ApplyAllTicks();
        if (state.bottom == state.bottomLabels)
            for (const State::Series& item : state.series)
                if (!item.labels.isEmpty()) {
                    state.ChooseBottomLabels(item);
                    break;
                }
    });
    s.Sync();
}

ChartWidget::~ChartWidget() = default;

void ChartWidget::SetTitle(const QString& title) {
    state_->title = title;
    state_->chart->setTitle(KeepBlanks(title));
}

QString ChartWidget::Title() const {
    return state_->title;
}

void ChartWidget::SetAxisTitles(const QString& bottom, const QString& left) {
    state_->bottomValues->setTitleText(bottom);
    state_->bottomLabels->setTitleText(bottom);
    state_->left->setTitleText(left);
}

void ChartWidget::SetAxisLabelFormats(const QString& bottom, const QString& left) {
    state_->bottomValues->setLabelFormat(bottom);
    state_->left->setLabelFormat(left);
    state_->right->setLabelFormat(left);
}

void ChartWidget::SetLeftAxisTitleVisible(bool visible) {
    state_->left->setTitleVisible(visible);
}

bool ChartWidget::LeftAxisTitleVisible() const {
    return state_->left->isTitleVisible();
}

void ChartWidget::Clear() {
    State& s = *state_;
    s.DropSpare();
    for (State::Series& item : s.series) {
        item.main->setVisible(false);
        item.shadow->setVisible(false);
        s.SetLegendMarkersVisible(item.main, false);
        if (item.labelSeries) {
            s.chart->removeSeries(item.labelSeries);
            delete item.labelSeries;
            item.labelSeries = nullptr;
        }
        s.spare.push_back(std::move(item));
    }
    s.series.clear();
    s.zoomStack.clear();
    s.leftRange = {};
    s.bottomRange = {};
    state_->ScheduleSync();
}


int ChartWidget::AddSeries(const QString& title, SeriesStyle style, const QVector<QPointF>& points,
                           const QStringList& labels) {
    State& s = *state_;
    const int index = static_cast<int>(s.series.size());
    const QColor color = kPalette[static_cast<std::size_t>(index) % kPalette.size()];

    const QVector<QPointF> outline = style == SeriesStyle::Line ? points : StairPoints(points);
    if (!s.spare.empty() && s.spare.front().style == style) {
        State::Series item = std::move(s.spare.front());
        s.spare.pop_front();
        item.title = title;
        item.points = points;
        item.outline = outline;
        item.labels = labels;
        item.visible = true;
        item.pointLabels = false;
        item.mainLine->replace(outline);
        item.main->setName(title);
        item.shadow->setName(title);
        item.main->setVisible(true);
        item.shadow->setVisible(s.is3D);
        s.SetLegendMarkersVisible(item.main, true);
        PaintSeries(item, color);
        s.series.push_back(std::move(item));
        s.ScheduleSync();
        return index;
    }
    // Reuse stops at the first mismatch, so the drawing order stays the order of the calls.
    s.DropSpare();

    State::Series item;
    item.title = title;
    item.style = style;
    item.points = points;
    item.outline = outline;
    item.labels = labels;

    // The shadow goes in first: Qt Charts draws series in the order they were added.
    item.shadowLine = new QLineSeries;
    if (style == SeriesStyle::StairArea) {
        item.shadowBase = new QLineSeries;
        auto* area = new QAreaSeries(item.shadowLine, item.shadowBase);
        // An area series does not own its lines; they go with it.
        item.shadowLine->setParent(area);
        item.shadowBase->setParent(area);
        item.shadow = area;
    } else {
        item.shadow = item.shadowLine;
    }
    item.mainLine = new QLineSeries;
    item.mainLine->replace(item.outline);
    if (style == SeriesStyle::StairArea) {
        auto* area = new QAreaSeries(item.mainLine);
        item.mainLine->setParent(area);
        item.main = area;
    } else {
        item.main = item.mainLine;
    }
    PaintSeries(item, color);
    item.main->setName(title);
    item.shadow->setName(title);

    s.chart->addSeries(item.shadow);
    s.chart->addSeries(item.main);
    for (QAbstractSeries* added : {item.shadow, item.main}) {
        added->attachAxis(s.left);
        added->attachAxis(s.bottom);
    }
    s.HideFromLegend(item.shadow);
    s.series.push_back(std::move(item));
    s.restackPending = true;
    state_->ScheduleSync();
    return index;
}

int ChartWidget::SeriesCount() const {
    return static_cast<int>(state_->series.size());
}

QString ChartWidget::SeriesTitle(int index) const {
    if (index < 0 || index >= SeriesCount())
        return {};
    return state_->series[static_cast<std::size_t>(index)].title;
}

QVector<QPointF> ChartWidget::SeriesPoints(int index) const {
    if (index < 0 || index >= SeriesCount())
        return {};
    return state_->series[static_cast<std::size_t>(index)].points;
}

void ChartWidget::SetSeriesColor(int index, const QColor& color) {
    if (index < 0 || index >= SeriesCount())
        return;
    PaintSeries(state_->series[static_cast<std::size_t>(index)], color);
}

void ChartWidget::AppendPoint(int index, const QPointF& point) {
    if (index < 0 || index >= SeriesCount())
        return;
    State::Series& item = state_->series[static_cast<std::size_t>(index)];
    if (item.style != SeriesStyle::Line && !item.points.isEmpty()) {
        const QPointF corner(point.x(), item.points.back().y());
        item.outline.append(corner);
        item.mainLine->append(corner);
    }
    item.points.append(point);
    item.outline.append(point);
    item.mainLine->append(point);
    if (item.labelSeries)
        item.labelSeries->append(point);
    state_->ScheduleSync();
}

void ChartWidget::SetSeriesVisible(int index, bool visible) {
    if (index < 0 || index >= SeriesCount())
        return;
    State::Series& item = state_->series[static_cast<std::size_t>(index)];
    item.visible = visible;
    item.main->setVisible(visible);
    item.shadow->setVisible(visible && state_->is3D);
    if (item.labelSeries)
        item.labelSeries->setVisible(visible && item.pointLabels);
}

bool ChartWidget::SeriesVisible(int index) const {
    if (index < 0 || index >= SeriesCount())
        return false;
    return state_->series[static_cast<std::size_t>(index)].visible;
}

void ChartWidget::SetPointLabelsVisible(int index, bool visible) {
    if (index < 0 || index >= SeriesCount())
        return;
    State& s = *state_;
    State::Series& item = s.series[static_cast<std::size_t>(index)];
    item.pointLabels = visible;
    if (visible && !item.labelSeries) {
        // Labels sit on the given points only, not on the corners the stair drawing adds.
        // Qt Charts 6.4 formats point labels from the values alone, so they show y.
        item.labelSeries = new QLineSeries;
        item.labelSeries->replace(item.points);
        s.UpdatePointLabels();
        item.labelSeries->setPen(Qt::NoPen);
        item.labelSeries->setPointLabelsFormat(QStringLiteral("@yPoint"));
        item.labelSeries->setPointLabelsVisible(true);
        item.labelSeries->setPointLabelsClipping(false);
        s.chart->addSeries(item.labelSeries);
        item.labelSeries->attachAxis(s.left);
        item.labelSeries->attachAxis(s.bottom);
        s.HideFromLegend(item.labelSeries);
    }
    if (item.labelSeries)
        item.labelSeries->setVisible(visible && item.visible);
}

bool ChartWidget::PointLabelsVisible(int index) const {
    if (index < 0 || index >= SeriesCount())
        return false;
    return state_->series[static_cast<std::size_t>(index)].pointLabels;
}

QRectF ChartWidget::PlotArea() const {
    state_->SyncNow();
    return state_->chart->mapRectToScene(state_->chart->plotArea());
}

QColor ChartWidget::SeriesColor(int index) const {
    if (index < 0 || index >= SeriesCount())
        return {};
    const State::Series& item = state_->series[static_cast<std::size_t>(index)];
    QColor color = item.style == SeriesStyle::StairArea
                       ? static_cast<const QAreaSeries*>(item.main)->brush().color()
                       : item.mainLine->pen().color();
    color.setAlpha(255);
    return color;
}

void ChartWidget::SetLeftAxisRange(double minimum, double maximum) {
    state_->leftRange = {minimum, maximum, true};
    state_->Sync();
}

double ChartWidget::LeftAxisMaximum() const {
    return state_->EffectiveLeft().second;
}

std::pair<double, double> ChartWidget::LeftAxisRange() const {
    return state_->EffectiveLeft();
}

void ChartWidget::SetRightAxisRange(double minimum, double maximum) {
    State& s = *state_;
    if (!s.rightShown) {
        s.chart->addAxis(s.right, Qt::AlignRight);
        s.rightShown = true;
    }
    s.right->setRange(minimum, maximum > minimum ? maximum : minimum + 1);
    s.ApplyAllTicks();
}

void ChartWidget::SetLeftAxisWholeNumbers(bool whole) {
    state_->leftWhole = whole;
    state_->ApplyAllTicks();
}

void ChartWidget::SetBottomTickBase(double base) {
    state_->bottomBase = base > 0 ? base : 0;
    state_->ApplyAllTicks();
}

void ChartWidget::SetBottomAxisRange(double minimum, double maximum) {
    state_->bottomRange = {minimum, maximum, true};
    state_->Sync();
}

std::pair<double, double> ChartWidget::BottomAxisRange() const {
    return state_->EffectiveBottom();
}

void ChartWidget::SetBottomLabelsVisible(bool visible) {
    state_->bottomLabelsVisible = visible;
    state_->Sync();
}

bool ChartWidget::BottomLabelsVisible() const {
    return state_->bottomLabelsVisible;
}

QStringList ChartWidget::BottomAxisLabels() const {
    state_->SyncNow();
    if (state_->bottom != state_->bottomLabels)
        return {};
    return state_->bottomLabels->categoriesLabels();
}

void ChartWidget::SetLegendVisible(bool visible) {
    state_->chart->legend()->setVisible(visible);
}

bool ChartWidget::LegendVisible() const {
    return state_->chart->legend()->isVisible();
}

void ChartWidget::Set3D(bool on) {
    state_->is3D = on;
    state_->UpdateShadows();
}

bool ChartWidget::Is3D() const {
    return state_->is3D;
}

void ChartWidget::ZoomBottom(double from, double to) {
    if (!(to > from))
        return;
    State& s = *state_;
    const auto [low, high] = s.EffectiveBottom();
    s.zoomStack.push_back({low, high, s.bottomRange.set});
    s.bottomRange = {from, to, true};
    state_->Sync();
    emit viewChanged();
}

void ChartWidget::UndoZoom() {
    State& s = *state_;
    if (s.zoomStack.empty())
        return;
    s.bottomRange = s.zoomStack.front();
    s.zoomStack.clear();
    state_->Sync();
    emit viewChanged();
}

void ChartWidget::PanBottom(double delta) {
    if (delta == 0)
        return;
    State& s = *state_;
    const auto [low, high] = s.EffectiveBottom();
    s.bottomRange = {low + delta, high + delta, true};
    state_->Sync();
    emit viewChanged();
}

void ChartWidget::SetPanningEnabled(bool enabled) {
    state_->panning = enabled;
}

namespace {

// Lays the chart out at `logical` size and paints it into `target`: vector output on a printer,
// independent of how large the view happens to be on screen.
void PaintChart(QChart* chart, QPainter& painter, const QRectF& target, const QSizeF& logical) {
    const QRectF old = chart->geometry();
    chart->setGeometry(QRectF(QPointF(0, 0), logical));
    chart->layout()->activate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    chart->scene()->render(&painter, target, QRectF(QPointF(0, 0), logical), Qt::IgnoreAspectRatio);
    chart->setGeometry(old);
    chart->layout()->activate();
}

} // namespace

QImage ChartWidget::Render(const QSize& size) const {
    state_->SyncNow();
    QImage image(size.isValid() && !size.isEmpty() ? size : kDefaultExportSize,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintChart(state_->chart, painter, QRectF(QPointF(0, 0), QSizeF(image.size())),
               QSizeF(image.size()));
    return image;
}

bool ChartWidget::Print(QPrinter& printer) const {
    state_->SyncNow();
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution()).toRectF();
    const QRectF target(QPointF(0, 0), page.size());
    // Laid out at screen-like size, then scaled up, so fonts keep their proportion to the page.
    const double scale = std::max(1.0, target.width() / 1100.0);
    PaintChart(state_->chart, painter, target, target.size() / scale);
    return painter.end();
}

bool ChartWidget::SaveBitmap(const QString& path) const {
    return SaveImage(path, "BMP");
}

bool ChartWidget::SaveImage(const QString& path, const char* format) const {
    const QSize shown = state_->view->size();
    const bool laidOut = state_->view->isVisible() && shown.width() >= 200 && shown.height() >= 150;
    const QImage image = Render(laidOut ? shown : kDefaultExportSize);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!image.save(&file, format)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace kovl
