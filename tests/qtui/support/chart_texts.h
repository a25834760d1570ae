#pragma once
// The texts a chart draws (title, axis labels and titles, legend), read from its scene as the
// user would read them off the screen: Qt Charts draws every text as a text item.

#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QRectF>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "qtui/chart_widget.h"

namespace kovl::test {

struct DrawnText {
    QString text; // no-break spaces read as blanks
    QRectF box;   // in scene coordinates
};

inline std::vector<DrawnText> DrawnTexts(const ChartWidget& chart) {
    std::vector<DrawnText> texts;
    const auto* view = chart.findChild<QGraphicsView*>();
    if (!view || !view->scene())
        return texts;
    for (QGraphicsItem* item : view->scene()->items()) {
        auto* text = qgraphicsitem_cast<QGraphicsTextItem*>(item);
        if (!text || !text->isVisible() || text->toPlainText().isEmpty())
            continue;
        texts.push_back({text->toPlainText().replace(QChar(0x00A0), u' '),
                         text->mapToScene(text->boundingRect()).boundingRect()});
    }
    return texts;
}

// The labels of the bottom axis, left to right: the texts just below the plot area.
inline QStringList BottomAxisTexts(const ChartWidget& chart) {
    const QRectF plot = chart.State().plotArea;
    std::vector<DrawnText> below;
    for (const DrawnText& drawn : DrawnTexts(chart))
        if (drawn.box.top() >= plot.bottom() - 2 && drawn.box.top() <= plot.bottom() + 8 &&
            drawn.box.center().x() >= plot.left() - 20 &&
            drawn.box.center().x() <= plot.right() + 20)
            below.push_back(drawn);
    std::sort(below.begin(), below.end(),
              [](const DrawnText& a, const DrawnText& b) { return a.box.left() < b.box.left(); });
    QStringList texts;
    for (const DrawnText& drawn : below)
        texts << drawn.text;
    return texts;
}

// The labels of the left axis, bottom to top: the texts just left of the plot area that are
// not the axis title.
inline QStringList LeftAxisTexts(const ChartWidget& chart, const QString& title) {
    const QRectF plot = chart.State().plotArea;
    std::vector<DrawnText> left;
    for (const DrawnText& drawn : DrawnTexts(chart))
        if (drawn.box.right() <= plot.left() + 2 && drawn.text != title &&
            drawn.box.center().y() >= plot.top() - 20 &&
            drawn.box.center().y() <= plot.bottom() + 20)
            left.push_back(drawn);
    std::sort(left.begin(), left.end(), [](const DrawnText& a, const DrawnText& b) {
        return a.box.center().y() > b.box.center().y();
    });
    QStringList texts;
    for (const DrawnText& drawn : left)
        texts << drawn.text;
    return texts;
}

} // namespace kovl::test
