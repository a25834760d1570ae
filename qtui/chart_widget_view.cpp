// The chart's view, its zoom and its panning.

#include "qtui/chart_widget_view.h"

#include <QGraphicsScene>
#include <QGraphicsWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>

#include "qtui/chart_widget.h"

namespace kovl {

ChartCanvas::ChartCanvas(QWidget* parent) : QGraphicsView(parent) {
    // The view is the scene's parent, so the scene goes when the view does.
    setScene(new QGraphicsScene(this));
    setFrameShape(QFrame::NoFrame);
    setBackgroundRole(QPalette::Window);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::StrongFocus);
    setRenderHint(QPainter::Antialiasing);
}

// The scene takes ownership of the item. It is fitted at once, because the view may have got its
// final size before there was a chart, and no further resize event need follow.
void ChartCanvas::SetChart(QGraphicsWidget* chart) {
    chart_ = chart;
    scene()->addItem(chart);
    FitChart();
}

void ChartCanvas::FitChart() {
    if (!chart_)
        return;
    chart_->resize(size());
    // The minimum only grows: a larger one already set on the view is kept.
    setMinimumSize(chart_->minimumSize().toSize().expandedTo(minimumSize()));
    // Pinning the scene rectangle to the chart keeps the scene from growing with its items and
    // shifting the picture in the view.
    setSceneRect(chart_->geometry());
}

void ChartCanvas::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    FitChart();
}

void ChartCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    // Without a handler the double click takes the default path.
    if (event->button() == Qt::LeftButton && doubleClicked) {
        doubleClicked();
        event->accept();
        return;
    }
    QGraphicsView::mouseDoubleClickEvent(event);
}

void ChartCanvas::keyPressEvent(QKeyEvent* event) {
    // panningEnabled is called unchecked here and on a mouse press, so the owner has to set it
    // before input arrives.
    if (panningEnabled() && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        panStep(event->key() == Qt::Key_Left ? -1 : 1);
        event->accept();
        return;
    }
    QGraphicsView::keyPressEvent(event);
}

void ChartCanvas::mousePressEvent(QMouseEvent* event) {
    if (panningEnabled() && event->button() == Qt::LeftButton) {
        dragging_ = true;
        last_ = event->position();
        event->accept();
        return;
    }
    QGraphicsView::mousePressEvent(event);
}

void ChartCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) {
        // Steps are relative to the last position: dragging from x = 100 to 90 reports 10, and the
        // next move counts from 90.
        panPixels(last_.x() - event->position().x());
        last_ = event->position();
        event->accept();
        return;
    }
    QGraphicsView::mouseMoveEvent(event);
}

void ChartCanvas::mouseReleaseEvent(QMouseEvent* event) {
    // Asks dragging_ rather than panningEnabled, so a drag still ends if panning was switched off
    // meanwhile.
    if (dragging_ && event->button() == Qt::LeftButton) {
        dragging_ = false;
        event->accept();
        return;
    }
    QGraphicsView::mouseReleaseEvent(event);
}

void ChartWidget::ZoomBottom(double from, double to) {
    // Written as a negation so that NaN bounds are turned away as well as empty or reversed ones.
    if (!(to > from))
        return;
    // Saved at the first step only, so one undo leaves any number of nested zooms. The set flag is
    // kept too: if the range came from the points, undo makes it follow them again.
    if (!model_.beforeZoom) {
        const auto [low, high] = BottomSpan(model_);
        model_.beforeZoom = ChartRange{low, high, model_.axis(Axis::Bottom).range.set};
    }
    model_.axis(Axis::Bottom).range = {from, to, true};
    Changed();
    emit viewChanged();
}

void ChartWidget::UndoZoom() {
    if (!model_.beforeZoom)
        return;
    model_.axis(Axis::Bottom).range = *model_.beforeZoom;
    model_.beforeZoom.reset();
    Changed();
    emit viewChanged();
}

// Moves both ends alike, so the width stays: 0 to 10 with a delta of 2 becomes 2 to 12. The range
// is then fixed and no longer follows new points. beforeZoom is left alone, so undoing a zoom also
// drops the panning done since.
void ChartWidget::PanBottom(double delta) {
    if (delta == 0)
        return;
    const auto [low, high] = BottomSpan(model_);
    model_.axis(Axis::Bottom).range = {low + delta, high + delta, true};
    Changed();
    emit viewChanged();
}

void ChartWidget::SetPanningEnabled(bool enabled) {
    model_.panning = enabled;
}

} // namespace kovl
