/*
 * Derives what drawing needs from the plain values of the model: axis spans, the outline of a
 * series, palette colours and the series that supplies labels. Both span functions let a set range
 * win over the points. Nothing is cached, so each call without a set range walks all points again,
 * hidden series included.
 */
#include "qtui/chart_widget_model.h"

#include <algorithm>
#include <limits>

namespace kovl {

const ChartSeriesModel* ChartModel::Labelled() const {
    for (const ChartSeriesModel& s : series)
        if (!s.labels.isEmpty())
            return &s;
    return nullptr;
}

std::pair<double, double> BottomSpan(const ChartModel& model) {
    const ChartRange& range = model.axis(ChartAxis::Bottom).range;
    if (range.set)
        return {range.minimum, range.maximum};
    // Started inverted, so any point replaces both ends, and low > high afterwards means there
    // were no points.
    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
    for (const ChartSeriesModel& s : model.series)
        for (const QPointF& p : s.points) {
            low = std::min(low, p.x());
            high = std::max(high, p.x());
        }
    if (low > high)
        return {0, 1};
    // Never a zero width: a single point at x = 5 gives 5 to 6.
    return {low, high > low ? high : low + 1};
}

std::pair<double, double> LeftSpan(const ChartModel& model) {
    const ChartRange& range = model.axis(ChartAxis::Left).range;
    if (range.set)
        return {range.minimum, range.maximum};
    double high = 0;
    for (const ChartSeriesModel& s : model.series)
        for (const QPointF& p : s.points)
            high = std::max(high, p.y());
    // A largest value of 50 gives 0 to 55; with nothing above zero the span is 0 to 1.
    return {0, high > 0 ? high * 1.1 : 1};
}

QVector<QPointF> Outline(ChartSeriesStyle style, const QVector<QPointF>& points) {
    if (style == ChartSeriesStyle::Line)
        return points;
    QVector<QPointF> stairs;
    stairs.reserve(points.size() * 2);
    for (qsizetype i = 0; i < points.size(); ++i) {
        // Points (0,2) and (3,5) become (0,2), (3,2), (3,5): the corner keeps the old value up to
        // the new x.
        if (i > 0)
            stairs.append(QPointF(points[i].x(), points[i - 1].y()));
        stairs.append(points[i]);
    }
    return stairs;
}

QColor PaletteColor(std::size_t index) {
    static const std::array<QColor, 18> kPalette = {
        QColor(0xd0, 0x30, 0x30), QColor(0x30, 0x70, 0xd0), QColor(0x30, 0xa0, 0x40),
        QColor(0xe0, 0xa0, 0x20), QColor(0x90, 0x40, 0xb0), QColor(0x20, 0xa0, 0xa0),
        QColor(0x88, 0x2d, 0x17), QColor(0xe6, 0x8f, 0xac), QColor(0x8d, 0xb6, 0x00),
        QColor(0x1f, 0x2f, 0x6f), QColor(0x00, 0x00, 0x00), QColor(0xc2, 0xb2, 0x80),
        QColor(0xb3, 0x44, 0x6c), QColor(0x2b, 0x3d, 0x26), QColor(0x7f, 0xb3, 0xe6),
        QColor(0xdc, 0xd3, 0x00), QColor(0xf3, 0x6c, 0x00), QColor(0x60, 0x4e, 0x97)};
    return kPalette[index % kPalette.size()];
}

} // namespace kovl
