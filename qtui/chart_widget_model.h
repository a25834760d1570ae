#pragma once
// What a chart shows, as its owner set it: plain values from which the chart's Qt Charts scene
// is made when the chart is first shown or exported. A chart that is never on screen costs no
// more than these. No Qt Charts type appears here.

#include <QColor>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace kovl {

enum class ChartSeriesStyle {
    StairArea, // filled histogram outline (statistics)
    Line,      // plain line through the points (channel loads)
    StepLine,  // step line (relay and signal bands)
};

enum class ChartAxis { Bottom, Left, Right };

struct ChartRange {
    double minimum = 0, maximum = 1;
    bool set = false;
};

struct ChartAxisModel {
    QString title;
    bool titleVisible = true;
    double tickBase = 0; // ticks on multiples of it; 0 for any round step
    ChartRange range;    // unset: from the points (the right axis is then not shown)
};

struct ChartSeriesModel {
    QString title;
    ChartSeriesStyle style = ChartSeriesStyle::Line;
    QVector<QPointF> points;  // as given
    QVector<QPointF> outline; // as drawn (stair corners added)
    QStringList labels;       // one per point, or none
    QColor color;
    bool visible = true;
    bool pointLabels = false;
    // Changes with every new set of points; the drawn series takes the points when it differs.
    std::uint64_t revision = 0;
};

struct ChartModel {
    QString title;
    std::array<ChartAxisModel, 3> axes; // by ChartAxis
    std::vector<ChartSeriesModel> series;
    // The bottom range before the first zoom step, for the undo.
    std::optional<ChartRange> beforeZoom;
    bool legendVisible = true;
    bool depth = true;
    bool bottomLabels = false; // the points' own labels on the bottom axis
    bool panning = false;
    std::uint64_t nextRevision = 1;

    ChartAxisModel& axis(ChartAxis which) { return axes[static_cast<std::size_t>(which)]; }
    const ChartAxisModel& axis(ChartAxis which) const {
        return axes[static_cast<std::size_t>(which)];
    }
    // The first series that carries point labels, if any.
    const ChartSeriesModel* Labelled() const;
};

// The visible range of the bottom axis: the one set, or the span of all points.
std::pair<double, double> BottomSpan(const ChartModel& model);
// The range of the left axis: the one set, or 0 to 1.1 times the largest value.
std::pair<double, double> LeftSpan(const ChartModel& model);
// The line a series is drawn as: a stair holds each value until the next x.
QVector<QPointF> Outline(ChartSeriesStyle style, const QVector<QPointF>& points);
// One colour per series of the largest chart (the viewer's 17), none of them grey, so no two
// series are told apart by their shadow alone.
QColor PaletteColor(std::size_t index);

} // namespace kovl
