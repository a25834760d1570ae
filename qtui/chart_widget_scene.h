#pragma once
// The Qt Charts side of a chart: the QChart in the chart's view, its axes and drawn series,
// made from the chart's model when the chart is first shown or exported and kept in step with
// it from then on. Changes are gathered and applied once, at the next turn of the event loop
// (or at once before a picture is taken): the axes lay their labels out again at every change,
// so a rebuild of many series costs one layout, not one per call.

#include <QChart>
#include <QMetaObject>
#include <QSizeF>
#include <QString>

#include <vector>

#include "qtui/chart_widget_axes.h"
#include "qtui/chart_widget_depth.h"
#include "qtui/chart_widget_model.h"

namespace kovl {

class ChartCanvas;
class ChartWidget;

class ChartScene {
  public:
    ChartScene(ChartWidget& owner, const ChartModel& model, ChartCanvas& canvas);
    ~ChartScene();
    ChartScene(const ChartScene&) = delete;
    ChartScene& operator=(const ChartScene&) = delete;

    QChart& Chart() const { return *chart_; }
    const ChartAxes& Axes() const { return axes_; }
    ChartCanvas& Canvas() const { return canvas_; }

    // The model changed: follow it at the next turn of the event loop.
    void Schedule();
    // Follow it now if it changed.
    void SyncNow();
    // A point appended to series `index` (with a stair corner before it when `cornerAdded`).
    void Appended(int index, const QPointF& point, bool cornerAdded);
    // Lays the chart out at `size` (for a picture) and back at its own size with Restore.
    void LayOut(const QSizeF& size);
    void Restore();

  private:
    void Sync();
    void Attach(QAbstractSeries* series) const { axes_.Attach(series); }

    ChartWidget& owner_;
    const ChartModel& model_;
    ChartCanvas& canvas_;
    QChart* chart_; // owned by the view's graphics scene
    ChartAxes axes_;
    std::vector<DrawnSeries> drawn_;
    QString title_;
    bool pending_ = false;
    QRectF shownGeometry_;
    QMetaObject::Connection plotAreaChanged_;
};

} // namespace kovl
