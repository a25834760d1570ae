// The chart wrapper: stair drawing, visibility, zoom and undo, panning by key, legend, the
// depth look and the bitmap export, checked through the public interface and the pixels.

#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "qtui/chart_widget.h"

using kovl::ChartWidget;

namespace {

bool Reddish(QRgb pixel) {
    return qRed(pixel) > 150 && qGreen(pixel) < 130 && qBlue(pixel) < 130;
}

// Bounding box of the series' red pixels.
QRect RedBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Reddish(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Ten up to x = 5, then zero: drawn as a stair this fills a rectangle, as a line a triangle.
// The red box spans the whole bottom range, since the outline runs along zero up to x = 10.
void AddStep(ChartWidget& chart, ChartWidget::SeriesStyle style) {
    chart.AddSeries(QStringLiteral("Кран"), style, {{0, 10}, {5, 0}, {10, 0}},
                    {QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("10")});
    chart.SetLeftAxisRange(0, 10);
    chart.SetBottomAxisRange(0, 10);
    chart.SetLegendVisible(false);
    chart.Set3D(false);
}

} // namespace

class ChartWidgetTest : public QObject {
    Q_OBJECT

  private slots:
    void stairAreaHoldsEachValueUntilTheNextX() {
        ChartWidget chart;
        AddStep(chart, ChartWidget::SeriesStyle::StairArea);
        QCOMPARE(chart.SeriesCount(), 1);
        QCOMPARE(chart.SeriesTitle(0), QStringLiteral("Кран"));
        QCOMPARE(chart.SeriesPoints(0), (QVector<QPointF>{{0, 10}, {5, 0}, {10, 0}}));
        const QImage image = chart.Render(QSize(600, 400));
        const QRect box = RedBox(image);
        QVERIFY(box.width() > 100 && box.height() > 100);
        // At x = 4 near the top: inside the rectangle, above the triangle.
        const QPoint probe(box.left() + box.width() * 4 / 10, box.top() + box.height() / 10);
        QVERIFY(Reddish(image.pixel(probe)));
    }

    void lineConnectsThePointsDirectly() {
        ChartWidget chart;
        AddStep(chart, ChartWidget::SeriesStyle::Line);
        const QImage image = chart.Render(QSize(600, 400));
        const QRect box = RedBox(image);
        QVERIFY(box.width() > 100 && box.height() > 100);
        const QPoint probe(box.left() + box.width() * 4 / 10, box.top() + box.height() / 10);
        QVERIFY(!Reddish(image.pixel(probe)));
    }

    void rebuildAfterClearDrawsTheNewPoints() {
        ChartWidget chart;
        AddStep(chart, ChartWidget::SeriesStyle::StairArea);
        chart.Render(QSize(600, 400));
        chart.Clear();
        QCOMPARE(chart.SeriesCount(), 0);
        QVERIFY(RedBox(chart.Render(QSize(600, 400))).isEmpty());
        // The mirror image of the step: empty up to x = 5, full after.
        chart.AddSeries(QStringLiteral("Кран"), ChartWidget::SeriesStyle::StairArea,
                        {{0, 0}, {5, 10}, {10, 10}});
        chart.SetLeftAxisRange(0, 10);
        const QImage image = chart.Render(QSize(600, 400));
        const QRect box = RedBox(image);
        QVERIFY(box.width() > 100 && box.height() > 100);
        QVERIFY(Reddish(image.pixel(box.left() + box.width() * 8 / 10, box.top() + 5)));
        QVERIFY(!Reddish(image.pixel(box.left() + box.width() * 2 / 10, box.top() + 5)));
    }

    void hiddenSeriesIsNotDrawn() {
        ChartWidget chart;
        AddStep(chart, ChartWidget::SeriesStyle::StairArea);
        chart.Set3D(true);
        chart.SetSeriesVisible(0, false);
        QVERIFY(!chart.SeriesVisible(0));
        QVERIFY(RedBox(chart.Render(QSize(600, 400))).isEmpty());
        chart.SetSeriesVisible(0, true);
        QVERIFY(!RedBox(chart.Render(QSize(600, 400))).isEmpty());
    }

    void depthLookAddsAShadow() {
        ChartWidget chart;
        QVERIFY(chart.Is3D());
        AddStep(chart, ChartWidget::SeriesStyle::StairArea);
        const QImage flat = chart.Render(QSize(600, 400));
        chart.Set3D(true);
        QVERIFY(chart.Is3D());
        QVERIFY(chart.Render(QSize(600, 400)) != flat);
        chart.Set3D(false);
        QCOMPARE(chart.Render(QSize(600, 400)), flat);
    }

    void undoZoomReturnsToTheViewBeforeTheFirstZoom() {
        ChartWidget chart;
        AddStep(chart, ChartWidget::SeriesStyle::StairArea);
        QSignalSpy changed(&chart, &ChartWidget::viewChanged);
        chart.ZoomBottom(2, 8);
        QCOMPARE(chart.BottomAxisRange(), std::make_pair(2.0, 8.0));
        chart.ZoomBottom(3, 4);
        QCOMPARE(chart.BottomAxisRange(), std::make_pair(3.0, 4.0));
        chart.UndoZoom();
        QCOMPARE(chart.BottomAxisRange(), std::make_pair(0.0, 10.0));
        QCOMPARE(changed.count(), 3);
        chart.UndoZoom(); // nothing left to undo
        QCOMPARE(changed.count(), 3);
        chart.PanBottom(2.5);
        QCOMPARE(chart.BottomAxisRange(), std::make_pair(2.5, 12.5));
    }

    void arrowKeysPanOnlyWhenEnabled() {
        ChartWidget chart;
        AddStep(chart, ChartWidget::SeriesStyle::StairArea);
        chart.resize(500, 300);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        chart.setFocus();
        QWidget* target = QApplication::focusWidget();
        QVERIFY(target);
        QTest::keyClick(target, Qt::Key_Right);
        QCOMPARE(chart.BottomAxisRange(), std::make_pair(0.0, 10.0));
        chart.SetPanningEnabled(true);
        QTest::keyClick(target, Qt::Key_Right);
        QCOMPARE(chart.BottomAxisRange(), std::make_pair(1.0, 11.0));
        QTest::keyClick(target, Qt::Key_Left);
        QTest::keyClick(target, Qt::Key_Left);
        QCOMPARE(chart.BottomAxisRange(), std::make_pair(-1.0, 9.0));
    }

    void legendAndAxisState() {
        ChartWidget chart;
        AddStep(chart, ChartWidget::SeriesStyle::StairArea);
        QVERIFY(!chart.LegendVisible());
        chart.SetLegendVisible(true);
        QVERIFY(chart.LegendVisible());
        chart.SetLeftAxisRange(0, 0); // all-zero data: the requested maximum is kept
        QCOMPARE(chart.LeftAxisMaximum(), 0.0);
        chart.SetLeftAxisRange(0, 42);
        QCOMPARE(chart.LeftAxisMaximum(), 42.0);
        chart.SetPointLabelsVisible(0, true);
        QVERIFY(chart.PointLabelsVisible(0));
        chart.SetBottomLabelsVisible(true);
        QVERIFY(chart.BottomLabelsVisible());
        QCOMPARE(chart.BottomAxisRange(), std::make_pair(0.0, 10.0));
        chart.Clear();
        QCOMPARE(chart.SeriesCount(), 0);
    }

    void saveBitmapWritesAWindowsBitmap() {
        ChartWidget chart;
        AddStep(chart, ChartWidget::SeriesStyle::StairArea);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chart.bmp"));
        QVERIFY(chart.SaveBitmap(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(2), QByteArray("BM"));
        file.close();
        QImage image(path);
        QVERIFY(!image.isNull());
        QVERIFY(!RedBox(image).isEmpty());
        QVERIFY(!chart.SaveBitmap(dir.filePath(QStringLiteral("missing/chart.bmp"))));
    }
};

QTEST_MAIN(ChartWidgetTest)
#include "chart_widget_test.moc"
