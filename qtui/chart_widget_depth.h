#pragma once
// The drawn series and their depth ("3D") look: each series is its line (an area for the
// statistics) over a shadow, a deeper translucent shade of its own colour shifted up and to the
// right, as if it stood in front of a back wall; every shadow lies below every series line.
// Point labels ride on a series of their own that carries only the given points.

#include <QAreaSeries>
#include <QChart>
#include <QLineSeries>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "qtui/chart_widget_model.h"

namespace kovl {

class DrawnSeries {
  public:
    // Adds the shadow and the line to the chart, the shadow first.
    DrawnSeries(QChart& chart, ChartSeriesStyle style);
    // Takes the items out of the chart and deletes them.
    void Remove(QChart& chart);

    ChartSeriesStyle Style() const { return style_; }
    QAbstractSeries* Main() const { return main_; }
    QAbstractSeries* Shadow() const { return shadow_; }
    QLineSeries* Labels() const { return labels_; }

    // Points, name, colour and visibility as the model has them.
    void Follow(const ChartSeriesModel& model, bool depth);
    // One point more, when the drawn series is in step with the model.
    void Append(const ChartSeriesModel& model, const QPointF& point, bool cornerAdded);
    // The shadow at the offset of the visible ranges (nothing is kept while the look is flat:
    // a growing series would copy its points at every step).
    void PlaceShadow(const ChartSeriesModel& model, bool depth, double dx, double dy,
                     double baseline);
    // The point labels of the points in [from, to]; made the first time they are shown.
    void PlaceLabels(QChart& chart, const ChartSeriesModel& model, double from, double to,
                     const std::function<void(QAbstractSeries*)>& attach);

  private:
    void Paint(const QColor& color);

    ChartSeriesStyle style_;
    QAbstractSeries* main_ = nullptr;
    QLineSeries* mainLine_ = nullptr; // the outline (upper line of an area)
    QAbstractSeries* shadow_ = nullptr;
    QLineSeries* shadowLine_ = nullptr;
    QLineSeries* shadowBase_ = nullptr;
    QLineSeries* labels_ = nullptr;
    std::uint64_t revision_ = 0; // of the points drawn
    QColor color_;
    QString title_;
    // What the shadow and the labels were placed for.
    std::uint64_t shadowRevision_ = 0;
    double shadowDx_ = 0, shadowDy_ = 0, shadowBaseline_ = 0;
    std::uint64_t labelsRevision_ = 0;
    double labelsFrom_ = 0, labelsTo_ = 0;
};

// How far the shadows lie from their series, in axis units: a share of the visible ranges.
std::pair<double, double> DepthOffset(const ChartModel& model);

// Puts every series line (and its labels) back after all shadows, in the series' order: Qt
// Charts draws series in the order they were added, and new ones come on top. `attach` gives
// a series put back its axes again.
void StackLinesOverShadows(QChart& chart, const std::vector<DrawnSeries>& drawn,
                           const std::function<void(QAbstractSeries*)>& attach);

} // namespace kovl
