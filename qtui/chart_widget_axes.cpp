// The chart's axes, their ticks and labels.

#include "qtui/chart_widget_axes.h"

#include <QFontMetricsF>

#include "qtui/axis_ticks.h"
#include "qtui/chart_widget.h"

#include <algorithm>
#include <cmath>

namespace kovl {
namespace {

// Room around a point label of the bottom axis: Qt Charts shortens a label that is wider than
// its share of the axis less twice its padding.
constexpr double kLabelGap = 14;
// Least room per tick label, in pixels, along and across the axes.
constexpr double kBottomTickPixels = 70;
constexpr double kLeftTickPixels = 40;

int MaxTicks(double pixels, double perTick, int fallback) {
    if (!(pixels > 0))
        return fallback;
    return std::max(2, static_cast<int>(pixels / perTick));
}

// Range and dynamic ticks from zero on a round step, labelled with just the decimals the step
// needs. Of range and step, the one that lowers the tick count goes first.
void ApplyScale(QValueAxis& axis, double minimum, double maximum, int maxTicks, double base) {
    // An all-zero chart still needs a drawable axis.
    if (!(maximum > minimum))
        maximum = minimum + 1;
    const double step = RoundTickStep(maximum - minimum, maxTicks, base);
    const auto setStep = [&] {
        if (axis.tickInterval() != step)
            axis.setTickInterval(step);
    };
    const auto setRange = [&] {
        if (axis.min() != minimum || axis.max() != maximum)
            axis.setRange(minimum, maximum);
    };
    if (axis.tickType() != QValueAxis::TicksDynamic) {
        // Only before the axis is on a chart: nothing is laid out yet.
        axis.setTickAnchor(0);
        setStep();
        setRange();
        axis.setTickType(QValueAxis::TicksDynamic);
    } else if (step >= axis.tickInterval()) {
        setStep();
        setRange();
    } else {
        setRange();
        setStep();
    }
    const QString format = QStringLiteral("%.%1f").arg(TickDecimals(step));
    if (axis.labelFormat() != format)
        axis.setLabelFormat(format);
}

void SetTitle(QAbstractAxis& axis, const ChartAxisModel& model) {
    if (axis.titleText() != model.title)
        axis.setTitleText(model.title);
    if (axis.isTitleVisible() != model.titleVisible)
        axis.setTitleVisible(model.titleVisible);
}

} // namespace

ChartAxes::ChartAxes(QObject* owner)
    : owner_(owner), left_(new QValueAxis(owner)), right_(new QValueAxis(owner)),
      bottomValues_(new QValueAxis(owner)), bottomLabels_(new QCategoryAxis(owner)) {
    right_->setGridLineVisible(false); // its ticks need not meet the left axis's grid
    bottomLabels_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
}

void ChartAxes::Follow(QChart& chart, const ChartModel& model, const QSizeF& plot,
                       double viewWidth) {
    SetTitle(*left_, model.axis(ChartAxis::Left));
    SetTitle(*right_, model.axis(ChartAxis::Right));
    SetTitle(*bottomValues_, model.axis(ChartAxis::Bottom));
    SetTitle(*bottomLabels_, model.axis(ChartAxis::Bottom));

    const int leftTicks = MaxTicks(plot.height(), kLeftTickPixels, 6);
    const auto [leftMin, leftMax] = LeftSpan(model);
    ApplyScale(*left_, leftMin, leftMax, leftTicks, model.axis(ChartAxis::Left).tickBase);
    const ChartRange& right = model.axis(ChartAxis::Right).range;
    if (right.set)
        ApplyScale(*right_, right.minimum, right.maximum, leftTicks,
                   model.axis(ChartAxis::Right).tickBase);
    const auto [bottomMin, bottomMax] = BottomSpan(model);
    ApplyScale(*bottomValues_, bottomMin, bottomMax, MaxTicks(plot.width(), kBottomTickPixels, 10),
               model.axis(ChartAxis::Bottom).tickBase);
    if (bottomLabels_->min() != bottomMin || bottomLabels_->max() != bottomMax)
        bottomLabels_->setRange(bottomMin, bottomMax);

    // Left, bottom, right: the order they are drawn in.
    if (!added_) {
        added_ = true;
        chart.addAxis(left_, Qt::AlignLeft);
    }
    ChooseBottom(chart, model, plot.width() > 0 ? plot.width() : std::max(200.0, viewWidth - 120));
    if (right.set && !rightShown_) {
        rightShown_ = true;
        chart.addAxis(right_, Qt::AlignRight);
    }
}

void ChartAxes::Attach(QAbstractSeries* series) const {
    series->attachAxis(left_);
    series->attachAxis(bottom_);
}

QStringList ChartAxes::BottomLabels() const {
    if (bottom_ != bottomLabels_)
        return {};
    return bottomLabels_->categoriesLabels();
}

void ChartAxes::ChooseBottom(QChart& chart, const ChartModel& model, double plotWidth) {
    QAbstractAxis* wanted = bottomValues_;
    if (const ChartSeriesModel* labelled = model.Labelled(); model.bottomLabels && labelled) {
        ChooseBottomLabels(model, *labelled, plotWidth);
        wanted = bottomLabels_;
    }
    if (wanted == bottom_)
        return;
    if (bottom_) {
        chart.removeAxis(bottom_);
        bottom_->setParent(owner_);
    }
    bottom_ = wanted;
    chart.addAxis(bottom_, Qt::AlignBottom);
    for (QAbstractSeries* series : chart.series())
        series->attachAxis(bottom_);
}

// The labels of the points in the visible range, every `spacing` units: as few as it takes for
// each to fit the share of the axis Qt Charts gives it, so none is shortened. Qt Charts lays
// out every category, visible or not, so only the visible ones are added.
void ChartAxes::ChooseBottomLabels(const ChartModel& model, const ChartSeriesModel& labelled,
                                   double plotWidth) {
    const auto [from, to] = BottomSpan(model);
    const QFontMetricsF metrics(bottomLabels_->labelsFont());
    double widest = 0;
    for (qsizetype i = 0; i < labelled.points.size() && i < labelled.labels.size(); ++i) {
        const double x = labelled.points[i].x();
        if (x >= from - 1e-9 && x <= to + 1e-9)
            widest = std::max(widest, metrics.boundingRect(labelled.labels[i]).width());
    }
    const double span = to > from ? to - from : 1;
    double spacing = LabelSpacing(plotWidth / span, widest, kLabelGap);
    // The share per label counts the axis start as one more boundary.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const double count = static_cast<double>(MultiplesInRange(from, to, spacing).size()) + 1;
        if (plotWidth / count - kLabelGap >= widest)
            break;
        spacing = LabelSpacing(plotWidth / span, widest, kLabelGap + (spacing * plotWidth / span));
    }
    const std::array<double, 5> chosen = {from, to, std::round(plotWidth), spacing,
                                          static_cast<double>(labelled.revision)};
    if (chosen == labelsChosenFor_ && bottom_ == bottomLabels_)
        return;
    labelsChosenFor_ = chosen;
    for (const QString& label : bottomLabels_->categoriesLabels())
        bottomLabels_->remove(label);
    bottomLabels_->setStartValue(from);
    // Category labels must be unique and their values increasing.
    double last = from;
    for (qsizetype i = 0; i < labelled.points.size() && i < labelled.labels.size(); ++i) {
        const double x = labelled.points[i].x();
        const QString& label = labelled.labels[i];
        const double multiple = std::round(x / spacing) * spacing;
        if (x <= last || x > to + 1e-9 || std::fabs(x - multiple) > 1e-9 || label.isEmpty() ||
            bottomLabels_->categoriesLabels().contains(label))
            continue;
        bottomLabels_->append(label, x);
        last = x;
    }
}

void ChartWidget::SetAxisTitle(Axis axis, const QString& title) {
    model_.axis(axis).title = title;
    Changed();
}

void ChartWidget::SetAxisTitleVisible(Axis axis, bool visible) {
    model_.axis(axis).titleVisible = visible;
    Changed();
}

void ChartWidget::SetTickBase(Axis axis, double base) {
    model_.axis(axis).tickBase = base > 0 ? base : 0;
    Changed();
}

void ChartWidget::SetRange(Axis axis, double minimum, double maximum) {
    model_.axis(axis).range = {minimum, maximum, true};
    Changed();
}

void ChartWidget::SetBottomLabelsVisible(bool visible) {
    model_.bottomLabels = visible;
    Changed();
}

} // namespace kovl
