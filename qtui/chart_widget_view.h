#pragma once
// The view a chart is drawn in: a graphics view that is there from the start, so the page's
// layout and tab order hold before the chart is made, and that takes the chart into its scene
// once it exists. Mouse drags, arrow keys and double clicks go back to the owner.

#include <QGraphicsView>
#include <QPointF>

#include <functional>

class QGraphicsWidget;

namespace kovl {

class ChartCanvas final : public QGraphicsView {
  public:
    explicit ChartCanvas(QWidget* parent);

    // The chart item fills the view from now on.
    void SetChart(QGraphicsWidget* chart);

    std::function<bool()> panningEnabled;
    std::function<void(double pixels)> panPixels;
    std::function<void(int direction)> panStep;
    std::function<void()> doubleClicked;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void FitChart();

    QGraphicsWidget* chart_ = nullptr;
    bool dragging_ = false;
    QPointF last_;
};

} // namespace kovl
