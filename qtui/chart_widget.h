#pragma once
// The one chart of the programs: series, axes, legend, a depth ("3D") look, zoom and panning,
// printing and bitmap export. Qt Charts stays behind this class: nothing else includes it.
// Numbers on the axes and at the points use the program's locale (Russian ","), ticks fall on
// round steps, every series has a colour of its own, and point labels on the bottom axis are
// thinned out to those that fit rather than shortened.

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <memory>
#include <utility>

class QPrinter;

namespace kovl {

class ChartWidget : public QWidget {
    Q_OBJECT

  public:
    enum class SeriesStyle {
        StairArea, // filled histogram outline (statistics)
        Line,      // plain line through the points (channel loads)
        StepLine,  // step line (relay and signal bands)
    };

    explicit ChartWidget(QWidget* parent = nullptr);
    ~ChartWidget() override;

    // Runs of blanks in the title are shown as typed.
    void SetTitle(const QString& title);
    QString Title() const;
    void SetAxisTitles(const QString& bottom, const QString& left);
    void SetLeftAxisTitleVisible(bool visible);
    // printf-style formats of the value axes' labels, e.g. "%.0f" for whole numbers.
    void SetAxisLabelFormats(const QString& bottom, const QString& left);
    bool LeftAxisTitleVisible() const;

    void Clear();
    // Returns the index of the new series; `labels` (optional, one per point) are the texts
    // shown at the points when point labels are on.
    int AddSeries(const QString& title, SeriesStyle style, const QVector<QPointF>& points,
                  const QStringList& labels = {});
    int SeriesCount() const;
    QString SeriesTitle(int index) const;
    QVector<QPointF> SeriesPoints(int index) const;
    // The line's colour (and its shadow's), instead of the palette's.
    void SetSeriesColor(int index, const QColor& color);
    // One more point at the end of a series, for charts that grow while they are shown.
    void AppendPoint(int index, const QPointF& point);
    void SetSeriesVisible(int index, bool visible);
    bool SeriesVisible(int index) const;
    void SetPointLabelsVisible(int index, bool visible);
    bool PointLabelsVisible(int index) const;
    // The colour the series is drawn in (the same with and without the 3D look).
    QColor SeriesColor(int index) const;
    // Where the series are drawn, in the coordinates of the chart's scene (the texts drawn
    // around it are the axes' labels).
    QRectF PlotArea() const;

    // Ticks of the left (and right) axis on whole numbers only: for counts.
    void SetLeftAxisWholeNumbers(bool whole);
    // Ticks of the bottom value axis on multiples of `base` (a band width; 1 for seconds);
    // 0 lets any round step be taken.
    void SetBottomTickBase(double base);

    void SetLeftAxisRange(double minimum, double maximum);
    double LeftAxisMaximum() const;
    std::pair<double, double> LeftAxisRange() const;
    void SetRightAxisRange(double minimum, double maximum); // shown only when set
    void SetBottomAxisRange(double minimum, double maximum);
    std::pair<double, double> BottomAxisRange() const;
    // Shows the points' own labels on the bottom axis instead of its values: those of the
    // visible range that fit side by side without being shortened.
    void SetBottomLabelsVisible(bool visible);
    bool BottomLabelsVisible() const;
    // The point labels the bottom axis shows now; empty while it shows its values.
    QStringList BottomAxisLabels() const;

    void SetLegendVisible(bool visible);
    bool LegendVisible() const;
    void Set3D(bool on);
    bool Is3D() const;

    // Zoom steps are remembered so UndoZoom returns to the view before the first one.
    void ZoomBottom(double from, double to);
    void UndoZoom();
    void PanBottom(double delta);
    void SetPanningEnabled(bool enabled); // horizontal drag with the mouse / arrow keys

    // The chart alone, as the user sees it.
    QImage Render(const QSize& size) const;
    // Prints on the printer as configured by the caller (e.g. landscape); false on failure.
    bool Print(QPrinter& printer) const;
    // Saves a Windows bitmap; false on failure.
    bool SaveBitmap(const QString& path) const;
    // Saves a picture in a format Qt writes ("PNG", "BMP"), replacing the file atomically.
    bool SaveImage(const QString& path, const char* format) const;

  signals:
    // The user double-clicked the chart (the monitoring window clears it then).
    void doubleClicked();
    // After a zoom, an undo or a pan, so owners can adapt axis maxima and labels.
    void viewChanged();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace kovl
