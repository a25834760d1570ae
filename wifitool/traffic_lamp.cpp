/*
 * Paints a filled circle in the current colour; SetColor stores a changed colour and schedules the
 * repaint in which paintEvent reads it.
 */
#include "wifitool/traffic_lamp.h"

#include <QPainter>

namespace kovl {

TrafficLamp::TrafficLamp(const QString& accessibleName, QWidget* parent) : QWidget(parent) {
    setAccessibleName(accessibleName);
    setToolTip(accessibleName);
    setFixedSize(sizeHint());
}

void TrafficLamp::SetColor(const QColor& color) {
    if (color == color_)
        return;
    color_ = color;
    update();
}

void TrafficLamp::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::darkGray, 1));
    painter.setBrush(color_);
    // One pixel in on each side keeps the outline unclipped: 18x18 gives a 16x16 circle.
    painter.drawEllipse(rect().adjusted(1, 1, -1, -1));
}

} // namespace kovl
