// The drawn series, their shadows and point labels.

#include "qtui/chart_widget_depth.h"

#include <QPen>

#include "qtui/chart_widget.h"

namespace kovl {
namespace {

// Depth of the 3D look as parts of the visible ranges.
constexpr double kDepthX = 0.012;
constexpr double kDepthY = 0.03;

QVector<QPointF> Shifted(const QVector<QPointF>& points, double dx, double dy) {
    QVector<QPointF> shifted;
    shifted.reserve(points.size());
    for (const QPointF& p : points)
        shifted.append(QPointF(p.x() + dx, p.y() + dy));
    return shifted;
}

} // namespace

DrawnSeries::DrawnSeries(QChart& chart, ChartSeriesStyle style) : style_(style) {
    shadowLine_ = new QLineSeries;
    if (style == ChartSeriesStyle::StairArea) {
        shadowBase_ = new QLineSeries;
        auto* area = new QAreaSeries(shadowLine_, shadowBase_);
        // An area series does not own its lines; they go with it.
        shadowLine_->setParent(area);
        shadowBase_->setParent(area);
        shadow_ = area;
    } else {
        shadow_ = shadowLine_;
    }
    mainLine_ = new QLineSeries;
    if (style == ChartSeriesStyle::StairArea) {
        auto* area = new QAreaSeries(mainLine_);
        mainLine_->setParent(area);
        main_ = area;
    } else {
        main_ = mainLine_;
    }
    chart.addSeries(shadow_);
    chart.addSeries(main_);
}

void DrawnSeries::Remove(QChart& chart) {
    for (QAbstractSeries* part : {shadow_, main_, static_cast<QAbstractSeries*>(labels_)})
        if (part) {
            chart.removeSeries(part);
            delete part;
        }
    shadow_ = main_ = nullptr;
    labels_ = nullptr;
}

void DrawnSeries::Follow(const ChartSeriesModel& model, bool depth) {
    if (revision_ != model.revision) {
        mainLine_->replace(model.outline);
        revision_ = model.revision;
        shadowRevision_ = labelsRevision_ = 0;
    }
    if (title_ != model.title) {
        title_ = model.title;
        main_->setName(title_);
        shadow_->setName(title_);
    }
    if (color_ != model.color) {
        color_ = model.color;
        Paint(color_);
    }
    main_->setVisible(model.visible);
    shadow_->setVisible(model.visible && depth);
    if (labels_)
        labels_->setVisible(model.visible && model.pointLabels);
}

void DrawnSeries::Append(const ChartSeriesModel& model, const QPointF& point, bool cornerAdded) {
    if (revision_ != model.revision)
        return; // the next sync replaces all points anyway
    if (cornerAdded)
        mainLine_->append(model.outline[model.outline.size() - 2]);
    mainLine_->append(point);
    shadowRevision_ = labelsRevision_ = 0;
}

void DrawnSeries::Paint(const QColor& color) {
    // The depth is a deeper, translucent shade of the series' own colour: lying under every
    // series line, it never takes another series' colour or turns a series grey.
    QColor shadowColor = color.darker(150);
    shadowColor.setAlpha(style_ == ChartSeriesStyle::StairArea ? 120 : 70);
    if (style_ == ChartSeriesStyle::StairArea) {
        auto* shadow = static_cast<QAreaSeries*>(shadow_);
        shadow->setPen(QPen(shadowColor, 1));
        shadow->setBrush(shadowColor);
        auto* area = static_cast<QAreaSeries*>(main_);
        area->setPen(QPen(color.darker(130), 1.5));
        QColor fill = color;
        fill.setAlpha(170);
        area->setBrush(fill);
    } else {
        shadowLine_->setPen(QPen(shadowColor, 3));
        mainLine_->setPen(QPen(color, 2));
    }
}

void DrawnSeries::PlaceShadow(const ChartSeriesModel& model, bool depth, double dx, double dy,
                              double baseline) {
    if (!depth || model.outline.isEmpty())
        return;
    if (shadowRevision_ == revision_ && shadowDx_ == dx && shadowDy_ == dy &&
        shadowBaseline_ == baseline)
        return;
    shadowRevision_ = revision_;
    shadowDx_ = dx;
    shadowDy_ = dy;
    shadowBaseline_ = baseline;
    shadowLine_->replace(Shifted(model.outline, dx, dy));
    if (shadowBase_)
        shadowBase_->replace({QPointF(model.outline.front().x() + dx, baseline + dy),
                              QPointF(model.outline.back().x() + dx, baseline + dy)});
}

// Point labels are drawn unclipped, so that one at the edge of the plot stays whole; only the
// points in the visible range carry one, or labels of hidden points would stand over the axes.
void DrawnSeries::PlaceLabels(QChart& chart, const ChartSeriesModel& model, double from, double to,
                              const std::function<void(QAbstractSeries*)>& attach) {
    if (!model.pointLabels && !labels_)
        return;
    if (!labels_) {
        // Qt Charts 6.4 formats point labels from the values alone, so they show y.
        labels_ = new QLineSeries;
        labels_->setPen(Qt::NoPen);
        labels_->setPointLabelsFormat(QStringLiteral("@yPoint"));
        labels_->setPointLabelsVisible(true);
        labels_->setPointLabelsClipping(false);
        chart.addSeries(labels_);
        attach(labels_);
        labelsRevision_ = 0;
    }
    labels_->setVisible(model.visible && model.pointLabels);
    if (labelsRevision_ == revision_ && labelsFrom_ == from && labelsTo_ == to)
        return;
    labelsRevision_ = revision_;
    labelsFrom_ = from;
    labelsTo_ = to;
    QVector<QPointF> shown;
    for (const QPointF& p : model.points)
        if (p.x() >= from - 1e-9 && p.x() <= to + 1e-9)
            shown.append(p);
    labels_->replace(shown);
}

std::pair<double, double> DepthOffset(const ChartModel& model) {
    const auto [bottomMin, bottomMax] = BottomSpan(model);
    const auto [leftMin, leftMax] = LeftSpan(model);
    return {(bottomMax - bottomMin) * kDepthX,
            (leftMax > leftMin ? leftMax - leftMin : 1) * kDepthY};
}

void StackLinesOverShadows(QChart& chart, const std::vector<DrawnSeries>& drawn,
                           const std::function<void(QAbstractSeries*)>& attach) {
    for (const DrawnSeries& s : drawn)
        for (QAbstractSeries* item : {s.Main(), static_cast<QAbstractSeries*>(s.Labels())})
            if (item)
                chart.removeSeries(item);
    for (const DrawnSeries& s : drawn)
        for (QAbstractSeries* item : {s.Main(), static_cast<QAbstractSeries*>(s.Labels())})
            if (item) {
                chart.addSeries(item);
                attach(item);
            }
}

void ChartWidget::Set3D(bool on) {
    model_.depth = on;
    Changed();
}

} // namespace kovl
