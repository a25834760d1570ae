#pragma once
// The one chart of the programs: series, axes, legend, a depth ("3D") look, zoom and panning,
// printing and bitmap export. Qt Charts stays behind this class: nothing else includes it.
// Numbers on the axes and at the points use the program's locale (Russian ","), ticks fall on
// round steps, every series has a colour of its own, and point labels on the bottom axis are
// thinned out to those that fit rather than shortened.
//
// The chart keeps what it is told and builds its Qt Charts scene only when it is first shown
// or exported: a chart on a page that is never opened costs its points and nothing more.
//
// The parts live by concern: chart_widget.cpp (series, legend, the scene's upkeep),
// chart_widget_view.cpp (view, zoom and panning), chart_widget_axes.cpp (axes, ticks and
// labels), chart_widget_depth.cpp (the drawn series and their depth), chart_widget_export.cpp
// (rendering, printing and saving).

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

#include "qtui/chart_widget_model.h"

class QPrinter;

namespace kovl {

class ChartCanvas;
class ChartScene;

struct ChartSeriesState {
    QString title;
    QVector<QPointF> points; // as given
    QColor color;            // the same with and without the depth look
    bool visible = true;
    bool pointLabels = false;
};

// What the chart shows, read back by its owner (a picture of its own) and by tests.
struct ChartState {
    QString title;
    std::vector<ChartSeriesState> series;
    bool leftTitleVisible = true;
    bool legendVisible = true;
    bool depth = true;
    bool bottomLabelsVisible = false;
    // The point labels the bottom axis shows now: empty while it shows its values, and until
    // the chart is first shown or exported.
    QStringList bottomLabels;
    // Where the series are drawn, in the coordinates of the chart's scene (the texts drawn
    // around it are the axes' labels); empty until the chart is first shown or exported.
    QRectF plotArea;
};

class ChartWidget : public QWidget {
    Q_OBJECT

  public:
    using SeriesStyle = ChartSeriesStyle;
    using Axis = ChartAxis;

    explicit ChartWidget(QWidget* parent = nullptr);
    ~ChartWidget() override;

    // Runs of blanks in the title are shown as typed.
    void SetTitle(const QString& title);
    void SetAxisTitle(Axis axis, const QString& title);
    void SetAxisTitleVisible(Axis axis, bool visible);
    // Ticks on multiples of `base` (a band width; 1 for seconds or counts); 0 lets any round
    // step be taken.
    void SetTickBase(Axis axis, double base);
    // Without a range the bottom axis spans the points and the left one runs from 0 to 1.1
    // times the largest value; the right axis is shown once it has one.
    void SetRange(Axis axis, double minimum, double maximum);

    void Clear();
    // Returns the index of the new series; `labels` (optional, one per point) are the texts
    // shown at the points when point labels are on.
    int AddSeries(const QString& title, SeriesStyle style, const QVector<QPointF>& points,
                  const QStringList& labels = {});
    // One more point at the end of a series, for charts that grow while they are shown.
    void AppendPoint(int index, const QPointF& point);
    // The line's colour (and its shadow's), instead of the palette's.
    void SetSeriesColor(int index, const QColor& color);
    void SetSeriesVisible(int index, bool visible);
    void SetPointLabelsVisible(int index, bool visible);
    // The points' own labels on the bottom axis instead of its values: those of the visible
    // range that fit side by side without being shortened.
    void SetBottomLabelsVisible(bool visible);
    void SetLegendVisible(bool visible);
    void Set3D(bool on);

    // Zoom steps are remembered so UndoZoom returns to the view before the first one.
    void ZoomBottom(double from, double to);
    void UndoZoom();
    void PanBottom(double delta);
    void SetPanningEnabled(bool enabled); // horizontal drag with the mouse / arrow keys

    int SeriesCount() const { return static_cast<int>(model_.series.size()); }
    // The range an axis shows (the right one's as set; 0 to 1 before).
    std::pair<double, double> Range(Axis axis) const;
    ChartState State() const;

    // The chart alone, as the user sees it.
    QImage Render(const QSize& size) const;
    // Prints on the printer as configured by the caller (e.g. landscape); false on failure.
    bool Print(QPrinter& printer) const;
    // Saves a picture in a format Qt writes ("BMP", "PNG"), replacing the file atomically;
    // false on failure.
    bool SaveImage(const QString& path, const char* format) const;

  signals:
    // The user double-clicked the chart (the monitoring window clears it then).
    void doubleClicked();
    // After a zoom, an undo or a pan, so owners can adapt axis maxima and labels.
    void viewChanged();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // The Qt Charts scene, made on the first call.
    ChartScene& Scene() const;
    // The scene, when there is one, follows the model at the next turn of the event loop.
    void Changed();

    ChartModel model_;
    ChartCanvas* canvas_ = nullptr;
    mutable std::unique_ptr<ChartScene> scene_;
};

} // namespace kovl
