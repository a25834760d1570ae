#pragma once
// The chart's axes: left and bottom value axes, a right one shown once it has a range, and a
// category axis that stands in for the bottom one while it shows the points' own labels.
//
// Qt Charts keeps one label item (a rich-text document) per tick and lays an axis out again
// after every change of its range or step, so range and step are changed in the order that
// keeps the tick count between the old and the new one: the label items are reused rather
// than made by the thousand for a moment (a count axis going from 0..1 to 0..3829 at a step of
// 1 would otherwise lay out 3830 labels before its step became 1000).

#include <QCategoryAxis>
#include <QChart>
#include <QSizeF>
#include <QStringList>
#include <QValueAxis>

#include <array>

#include "qtui/chart_widget_model.h"

namespace kovl {

class ChartAxes {
  public:
    // The axes are set up off the chart and added by the first Follow, with their ranges and
    // steps in place.
    explicit ChartAxes(QObject* owner);

    // Titles, ranges, ticks and the bottom axis as the model has them, for a plot of `plot`
    // pixels (empty while the chart was never laid out; point labels then take their room
    // from the view's width).
    void Follow(QChart& chart, const ChartModel& model, const QSizeF& plot, double viewWidth);
    // The axes a series is drawn against: the left one and the bottom one shown.
    void Attach(QAbstractSeries* series) const;
    // The point labels on the bottom axis now; empty while it shows its values.
    QStringList BottomLabels() const;

  private:
    void ChooseBottom(QChart& chart, const ChartModel& model, double plotWidth);
    void ChooseBottomLabels(const ChartModel& model, const ChartSeriesModel& labelled,
                            double plotWidth);

    QObject* owner_;
    QValueAxis* left_;
    QValueAxis* right_;
    QValueAxis* bottomValues_;
    QCategoryAxis* bottomLabels_;
    QAbstractAxis* bottom_ = nullptr; // the one attached
    bool added_ = false;
    bool rightShown_ = false;
    // What the shown bottom labels were chosen for: range, plot width, spacing, points.
    std::array<double, 5> labelsChosenFor_{};
};

} // namespace kovl
