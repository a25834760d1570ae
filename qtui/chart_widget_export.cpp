// The chart as a picture, on paper and in a file: the same whether or not it was ever shown.

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>

#include "qtui/chart_widget.h"
#include "qtui/chart_widget_scene.h"
#include "qtui/chart_widget_view.h"

#include <algorithm>

namespace kovl {
namespace {

// Size used for exports when the view was never laid out on screen.
const QSize kDefaultExportSize(900, 560);

// Lays the chart out at `logical` size and paints it into `target`: vector output on a printer,
// independent of how large the view happens to be on screen.
void PaintChart(ChartScene& scene, QPainter& painter, const QRectF& target, const QSizeF& logical) {
    scene.LayOut(logical);
    scene.Chart().scene()->render(&painter, target, QRectF(QPointF(0, 0), logical),
                                  Qt::IgnoreAspectRatio);
    scene.Restore();
}

} // namespace

QImage ChartWidget::Render(const QSize& size) const {
    ChartScene& scene = Scene();
    QImage image(size.isValid() && !size.isEmpty() ? size : kDefaultExportSize,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintChart(scene, painter, QRectF(QPointF(0, 0), QSizeF(image.size())), QSizeF(image.size()));
    return image;
}

bool ChartWidget::Print(QPrinter& printer) const {
    ChartScene& scene = Scene();
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution()).toRectF();
    const QRectF target(QPointF(0, 0), page.size());
    // Laid out at screen-like size, then scaled up, so fonts keep their proportion to the page.
    const double scale = std::max(1.0, target.width() / 1100.0);
    PaintChart(scene, painter, target, target.size() / scale);
    return painter.end();
}

bool ChartWidget::SaveImage(const QString& path, const char* format) const {
    const QSize shown = canvas_->size();
    const bool laidOut = canvas_->isVisible() && shown.width() >= 200 && shown.height() >= 150;
    const QImage image = Render(laidOut ? shown : kDefaultExportSize);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!image.save(&file, format)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace kovl
