// The chart wrapper: stair drawing, visibility, zoom and undo, panning by key, legend, the
// depth look and the bitmap export, checked through the public interface and the pixels; the
// scene made only on the first show or export, and axes that reuse their label items.

#include <QDirIterator>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

#include "qtui/chart_widget.h"
#include "tests/qtui/support/chart_texts.h"

// Qt passes every new QObject to this hook (the one object inspectors such as GammaRay use);
// slot 3 is the object-added callback.
QT_BEGIN_NAMESPACE
extern Q_CORE_EXPORT quintptr qtHookData[];
QT_END_NAMESPACE

using kovl::ChartWidget;
using kovl::test::BottomAxisTexts;
using kovl::test::DrawnTexts;
using kovl::test::LeftAxisTexts;

namespace {

// The first series is drawn in 0xd0, 0x30, 0x30, that is 208, 48, 48, which passes. White fails on
// green and blue, and so do pale tints of red, so faint edge pixels do not count.
bool Reddish(QRgb pixel) {
    return qRed(pixel) > 150 && qGreen(pixel) < 130 && qBlue(pixel) < 130;
}

// Bounding box of the series' red pixels.
QRect RedBox(const QImage& image) {
    // Starts out null, and uniting a null rectangle with a pixel gives just that pixel. An image
    // without red therefore returns an empty box, which the tests use as "nothing drawn".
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
    chart.SetRange(ChartWidget::Axis::Left, 0, 10);
    chart.SetRange(ChartWidget::Axis::Bottom, 0, 10);
    chart.SetLegendVisible(false);
    chart.Set3D(false);
}

// The step between neighbouring labels read as numbers; -1 when they are not evenly spaced.
double EvenStep(const QStringList& labels, const QLocale& locale) {
    // Two labels are evenly spaced by definition, so at least three are asked for before the
    // spacing means anything.
    if (labels.size() < 3)
        return -1;
    bool ok = false;
    const double first = locale.toDouble(labels[0], &ok);
    const double step = locale.toDouble(labels[1], &ok) - first;
    // Each label is compared with the first plus a multiple of the step, not with its neighbour,
    // so small errors do not add up. "0", "0,5", "1" in the Russian locale gives 0.5: for the last
    // label, 1 - 0 - 2 * 0.5 is 0.
    for (qsizetype i = 1; i < labels.size(); ++i) {
        const double value = locale.toDouble(labels[i], &ok);
        if (!ok || std::abs(value - first - static_cast<double>(i) * step) > 1e-9)
            return -1;
    }
    return step;
}

// 1, 2 or 5 times a power of ten, times `base`.
bool RoundStep(double step, double base = 1) {
    // A step of 40 on a base of 20 is 2 units: decade 1, mantissa 2, round. A step of 0.5 on base
    // 1 has decade 0.1 and mantissa 5. A mantissa of 4 passes as well, as with 80 on a base of 20.
    const double units = step / base;
    // The small addition keeps a logarithm that lands a hair below a whole number from being
    // floored one too low, which would turn a mantissa of 1 into 10 and reject an exact power of
    // ten.
    const double decade = std::pow(10.0, std::floor(std::log10(units) + 1e-9));
    const double mantissa = units / decade;
    for (const double allowed : {1.0, 2.0, 4.0, 5.0})
        if (std::abs(mantissa - allowed) < 1e-9)
            return true;
    return false;
}

// QObjects made while it lives: Qt Charts makes several per axis label (the text item, its
// text control, document and layout).
class ObjectCount {
  public:
    ObjectCount() : previous_(qtHookData[kAddObject]) {
        created_ = 0;
        qtHookData[kAddObject] = reinterpret_cast<quintptr>(&Count);
    }
    ~ObjectCount() { qtHookData[kAddObject] = previous_; }
    ObjectCount(const ObjectCount&) = delete;
    ObjectCount& operator=(const ObjectCount&) = delete;
    int created() const { return created_; }

  private:
    static constexpr int kAddObject = 3;
    static void Count(QObject*) { ++created_; }
    static inline int created_ = 0;
    quintptr previous_;
};

bool SceneEmpty(const ChartWidget& chart) {
    const auto* view = chart.findChild<QGraphicsView*>();
    return view && view->scene() && view->scene()->items().isEmpty();
}

// For the tests that read axis texts or grab the widget: these look at the chart as laid out in a
// window of known size. The pause after exposure lets pending layout and paint events run.
void ShowAt(ChartWidget& chart, const QSize& size) {
    chart.resize(size);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QTest::qWait(50);
}

} // namespace

class ChartWidgetTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs once before the tests, so every chart is built under the locale whose decimal comma the
    // axis tests expect.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    void stairAreaHoldsEachValueUntilTheNextX() {
        ChartWidget chart;
        AddStep(chart, ChartWidget::SeriesStyle::StairArea);
        QCOMPARE(chart.SeriesCount(), 1);
        QCOMPARE(chart.State().series[0].title, QStringLiteral("Кран"));
        QCOMPARE(chart.State().series[0].points, (QVector<QPointF>{{0, 10}, {5, 0}, {10, 0}}));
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
        // The same probe as for the stair, with the opposite result: at x = 4 the line has fallen
        // to 2, far below the probe's 9.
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
        chart.SetRange(ChartWidget::Axis::Left, 0, 10);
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
        QVERIFY(!chart.State().series[0].visible);
        QVERIFY(RedBox(chart.Render(QSize(600, 400))).isEmpty());
        chart.SetSeriesVisible(0, true);
        QVERIFY(!RedBox(chart.Render(QSize(600, 400))).isEmpty());
    }

    void depthLookAddsAShadow() {
        ChartWidget chart;
        QVERIFY(chart.State().depth);
        AddStep(chart, ChartWidget::SeriesStyle::StairArea);
        const QImage flat = chart.Render(QSize(600, 400));
        chart.Set3D(true);
        QVERIFY(chart.State().depth);
        QVERIFY(chart.Render(QSize(600, 400)) != flat);
        chart.Set3D(false);
        QCOMPARE(chart.Render(QSize(600, 400)), flat);
    }

    void undoZoomReturnsToTheViewBeforeTheFirstZoom() {
        ChartWidget chart;
        AddStep(chart, ChartWidget::SeriesStyle::StairArea);
        QSignalSpy changed(&chart, &ChartWidget::viewChanged);
        chart.ZoomBottom(2, 8);
        QCOMPARE(chart.Range(ChartWidget::Axis::Bottom), std::make_pair(2.0, 8.0));
        chart.ZoomBottom(3, 4);
        QCOMPARE(chart.Range(ChartWidget::Axis::Bottom), std::make_pair(3.0, 4.0));
        chart.UndoZoom();
        QCOMPARE(chart.Range(ChartWidget::Axis::Bottom), std::make_pair(0.0, 10.0));
        QCOMPARE(changed.count(), 3);
        chart.UndoZoom(); // nothing left to undo
        QCOMPARE(changed.count(), 3);
        chart.PanBottom(2.5);
        QCOMPARE(chart.Range(ChartWidget::Axis::Bottom), std::make_pair(2.5, 12.5));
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
        QCOMPARE(chart.Range(ChartWidget::Axis::Bottom), std::make_pair(0.0, 10.0));
        chart.SetPanningEnabled(true);
        QTest::keyClick(target, Qt::Key_Right);
        QCOMPARE(chart.Range(ChartWidget::Axis::Bottom), std::make_pair(1.0, 11.0));
        QTest::keyClick(target, Qt::Key_Left);
        QTest::keyClick(target, Qt::Key_Left);
        QCOMPARE(chart.Range(ChartWidget::Axis::Bottom), std::make_pair(-1.0, 9.0));
    }

    void legendAndAxisState() {
        ChartWidget chart;
        AddStep(chart, ChartWidget::SeriesStyle::StairArea);
        QVERIFY(!chart.State().legendVisible);
        chart.SetLegendVisible(true);
        QVERIFY(chart.State().legendVisible);
        chart.SetRange(ChartWidget::Axis::Left, 0,
                       0); // all-zero data: the requested maximum is kept
        QCOMPARE(chart.Range(ChartWidget::Axis::Left).second, 0.0);
        chart.SetRange(ChartWidget::Axis::Left, 0, 42);
        QCOMPARE(chart.Range(ChartWidget::Axis::Left).second, 42.0);
        chart.SetPointLabelsVisible(0, true);
        QVERIFY(chart.State().series[0].pointLabels);
        chart.SetBottomLabelsVisible(true);
        QVERIFY(chart.State().bottomLabelsVisible);
        QCOMPARE(chart.Range(ChartWidget::Axis::Bottom), std::make_pair(0.0, 10.0));
        chart.Clear();
        QCOMPARE(chart.SeriesCount(), 0);
    }

    // Hours: fractions with the Russian comma, evenly spaced on a round step.
    void axisNumbersUseTheLocaleAndRoundSteps() {
        const QLocale russian(QLocale::Russian, QLocale::Russia);
        ChartWidget chart;
        chart.SetAxisTitle(ChartWidget::Axis::Bottom, QStringLiteral("Нагрузка, %"));
        chart.SetAxisTitle(ChartWidget::Axis::Left, QStringLiteral("Время"));
        chart.AddSeries(QStringLiteral("Механизм №1"), ChartWidget::SeriesStyle::StairArea,
                        {{0, 0}, {20, 3.3}, {40, 1.2}, {140, 1.2}});
        chart.SetRange(ChartWidget::Axis::Left, 0, 3.3 * 1.1);
        ShowAt(chart, QSize(700, 450));
        const QStringList left = LeftAxisTexts(chart, QStringLiteral("Время"));
        QVERIFY2(left.size() >= 3, qPrintable(left.join(u'|')));
        QVERIFY2(left.join(QString()).contains(u',') && !left.join(QString()).contains(u'.'),
                 qPrintable(left.join(u'|')));
        const double step = EvenStep(left, russian);
        QVERIFY2(step > 0 && RoundStep(step), qPrintable(left.join(u'|')));
        QVERIFY(left.front() == QStringLiteral("0") ||
                left.front().startsWith(QStringLiteral("0,")));

        // Counts: whole numbers only, however the maximum falls.
        chart.Clear();
        chart.AddSeries(QStringLiteral("Кран"), ChartWidget::SeriesStyle::StairArea,
                        {{0, 0}, {20, 3481}, {40, 3060}, {140, 3060}});
        chart.SetTickBase(ChartWidget::Axis::Left, 1);
        chart.SetRange(ChartWidget::Axis::Left, 0, 3481 * 1.1);
        QTest::qWait(50);
        const QStringList counts = LeftAxisTexts(chart, QStringLiteral("Время"));
        const double countStep = EvenStep(counts, russian);
        QVERIFY2(countStep >= 1 && RoundStep(countStep), qPrintable(counts.join(u'|')));
        for (const QString& label : counts)
            QVERIFY2(!label.contains(u',') && !label.contains(u' '), qPrintable(label));
    }

    void bottomTicksFallOnBandEdges() {
        const QLocale russian(QLocale::Russian, QLocale::Russia);
        ChartWidget chart;
        chart.AddSeries(QStringLiteral("Кран"), ChartWidget::SeriesStyle::StairArea,
                        {{0, 0}, {20, 5}, {140, 5}});
        chart.SetRange(ChartWidget::Axis::Left, 0, 6);
        ShowAt(chart, QSize(800, 400));
        const struct { double band; } cases[] = {{20}, {10}, {5}, {1}};
        for (const auto& c : cases) {
            chart.SetTickBase(ChartWidget::Axis::Bottom, c.band);
            QTest::qWait(20);
            const QStringList bottom = BottomAxisTexts(chart);
            const double step = EvenStep(bottom, russian);
            QVERIFY2(step > 0 && RoundStep(step, c.band) && std::fmod(step, c.band) == 0,
                     qPrintable(QString::number(c.band) + u':' + bottom.join(u'|')));
            QCOMPARE(bottom.front(), QStringLiteral("0"));
        }
        chart.SetTickBase(ChartWidget::Axis::Bottom, 20);
        QTest::qWait(20);
        QCOMPARE(BottomAxisTexts(chart),
                 (QStringList{"0", "20", "40", "60", "80", "100", "120", "140"}));
    }

    // Labels of one point per second, as the operation viewer gives them.
    void pointLabelsAreThinnedOutNeverShortened() {
        QVector<QPointF> points;
        QStringList labels;
        for (int n = 0; n <= 300; ++n) {
            points.append(QPointF(n, 10 + n % 7));
            labels << (n == 0   ? QString()
                       : n < 60 ? QString::number(n)
                       : n % 60 ? QString::number(n % 60)
                                : QStringLiteral("%1мин").arg(n / 60));
        }
        ChartWidget chart;
        chart.AddSeries(QStringLiteral("Канал №1"), ChartWidget::SeriesStyle::Line, points, labels);
        chart.AddSeries(QStringLiteral("Канал №2"), ChartWidget::SeriesStyle::Line, points, labels);
        chart.SetTickBase(ChartWidget::Axis::Bottom, 1);
        chart.SetRange(ChartWidget::Axis::Left, 0, 30);
        ShowAt(chart, QSize(1000, 500));
        // From the values of the axis to the labels of the points: only the labels remain.
        chart.SetBottomLabelsVisible(true);

        chart.SetRange(ChartWidget::Axis::Bottom, 0, 20);
        QTest::qWait(50);
        QStringList oneToTwenty;
        for (int n = 1; n <= 20; ++n)
            oneToTwenty << QString::number(n);
        QCOMPARE(chart.State().bottomLabels, oneToTwenty);
        QCOMPARE(BottomAxisTexts(chart), oneToTwenty);
        // The values at the points: only the visible points carry one, so switching them on
        // changes nothing outside the plot (but for half a value at its edges). Half a second
        // of margin puts the points 0 and 20 just outside.
        chart.SetRange(ChartWidget::Axis::Bottom, 0.5, 19.5);
        QTest::qWait(50);
        const QImage without = chart.grab().toImage();
        chart.SetPointLabelsVisible(0, true);
        QTest::qWait(50);
        const QImage with = chart.grab().toImage();
        const QRect inner = chart.State().plotArea.toRect().adjusted(-12, -12, 12, 12);
        int changedInside = 0, changedOutside = 0;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x)
                if (with.pixel(x, y) != without.pixel(x, y))
                    ++(inner.contains(x, y) ? changedInside : changedOutside);
        QVERIFY(changedInside > 0);
        QCOMPARE(changedOutside, 0);
        chart.SetPointLabelsVisible(0, false);

        // A minute and five minutes in a small chart: fewer labels, each whole.
        for (const double seconds : {60.0, 300.0}) {
            chart.resize(500, 400);
            chart.SetRange(ChartWidget::Axis::Bottom, 0, seconds);
            QTest::qWait(50);
            const QStringList shown = BottomAxisTexts(chart);
            QVERIFY2(shown.size() >= 3, qPrintable(shown.join(u'|')));
            QCOMPARE(shown, chart.State().bottomLabels);
            for (const QString& label : shown)
                QVERIFY2(labels.contains(label) && !label.contains(QStringLiteral("...")) &&
                             !label.contains(QChar(0x2026)),
                         qPrintable(label));
        }
        QVERIFY(chart.State().bottomLabels.contains(QStringLiteral("1мин")));
        chart.SetBottomLabelsVisible(false);
        QVERIFY(chart.State().bottomLabels.isEmpty());
    }

    void titleShowsItsBlanks() {
        ChartWidget chart;
        const QString title =
            QStringLiteral("Метка времени: 00042 / 05.03.2017 14:07    Длительность: 1 мин 5 с"
                           "       Режим №1");
        chart.SetTitle(title);
        QCOMPARE(chart.State().title, title);
        ShowAt(chart, QSize(900, 400));
        bool found = false;
        for (const auto& drawn : DrawnTexts(chart))
            found = found || drawn.text == title;
        QVERIFY(found);
    }

    // The viewer's 17 series: no two alike, and the depth look changes none of them.
    void everySeriesHasItsOwnColourInBothLooks() {
        ChartWidget chart;
        for (int i = 0; i < 17; ++i)
            chart.AddSeries(QStringLiteral("S%1").arg(i),
                            i < 4 ? ChartWidget::SeriesStyle::Line
                                  : ChartWidget::SeriesStyle::StepLine,
                            {{0, double(i)}, {10, double(i)}});
        for (const bool depth : {true, false}) {
            chart.Set3D(depth);
            QSet<QRgb> colours;
            for (int i = 0; i < chart.SeriesCount(); ++i)
                colours.insert(chart.State().series[i].color.rgb());
            QCOMPARE(colours.size(), 17);
            QCOMPARE(chart.State().series[0].color.rgb(), QColor(0xd0, 0x30, 0x30).rgb());
        }
    }

    // The shadow of a later series must not cover an earlier series' line.
    void shadowsLieUnderEverySeriesLine() {
        ChartWidget chart;
        chart.AddSeries(QStringLiteral("A"), ChartWidget::SeriesStyle::Line, {{0, 50}, {100, 50}});
        // Three per cent of the range below A: its shadow falls right onto A.
        chart.AddSeries(QStringLiteral("B"), ChartWidget::SeriesStyle::Line, {{0, 47}, {100, 47}});
        chart.SetRange(ChartWidget::Axis::Left, 0, 100);
        chart.SetRange(ChartWidget::Axis::Bottom, 0, 100);
        chart.SetLegendVisible(false);
        chart.Set3D(false);
        const int flat = RedBox(chart.Render(QSize(600, 400))).width();
        chart.Set3D(true);
        const QImage deep = chart.Render(QSize(600, 400));
        QVERIFY(flat > 300);
        QVERIFY2(RedBox(deep).width() >= flat - 2,
                 qPrintable(QString::number(RedBox(deep).width())));
    }

    // A chart that is told everything but never shown keeps plain data only; the first show,
    // or an export, makes its scene from what it was told.
    void theSceneIsMadeOnTheFirstShowOrExport() {
        ChartWidget hidden;
        hidden.SetTitle(QStringLiteral("График"));
        AddStep(hidden, ChartWidget::SeriesStyle::StairArea);
        QCoreApplication::processEvents();
        QVERIFY(SceneEmpty(hidden));
        QVERIFY(hidden.State().plotArea.isEmpty());
        QCOMPARE(hidden.State().series[0].points, (QVector<QPointF>{{0, 10}, {5, 0}, {10, 0}}));
        QVERIFY(!RedBox(hidden.Render(QSize(600, 400))).isEmpty());
        QVERIFY(!SceneEmpty(hidden));

        ChartWidget shown;
        shown.SetTitle(QStringLiteral("График"));
        AddStep(shown, ChartWidget::SeriesStyle::StairArea);
        QVERIFY(SceneEmpty(shown));
        ShowAt(shown, QSize(600, 400));
        QVERIFY(!SceneEmpty(shown));
        QVERIFY(!shown.State().plotArea.isEmpty());
        bool title = false;
        for (const auto& drawn : DrawnTexts(shown))
            title = title || drawn.text == QStringLiteral("График");
        QVERIFY(title);
    }

    // What changes while a shown chart is hidden is drawn when it is shown again: it then looks
    // as a chart told the same from the start.
    void changesWhileHiddenAreDrawnOnTheNextShow() {
        const auto tell = [](ChartWidget& chart) {
            chart.Clear();
            chart.SetTitle(QStringLiteral("Второй"));
            chart.AddSeries(QStringLiteral("Кран"), ChartWidget::SeriesStyle::StairArea,
                            {{0, 0}, {20, 3481}, {40, 1200}, {140, 1200}});
            chart.AddSeries(QStringLiteral("Лебёдка №1"), ChartWidget::SeriesStyle::StairArea,
                            {{0, 0}, {20, 900}, {140, 900}});
            chart.SetTickBase(ChartWidget::Axis::Left, 1);
            chart.SetTickBase(ChartWidget::Axis::Bottom, 20);
            chart.SetRange(ChartWidget::Axis::Left, 0, 3481 * 1.1);
            chart.SetSeriesVisible(1, false);
            chart.SetLegendVisible(false);
            chart.Set3D(true);
        };
        ChartWidget chart;
        chart.SetTitle(QStringLiteral("Первый"));
        AddStep(chart, ChartWidget::SeriesStyle::Line);
        ShowAt(chart, QSize(700, 450));
        chart.hide();
        tell(chart);
        QCoreApplication::processEvents();
        ChartWidget fresh;
        tell(fresh);
        ShowAt(fresh, QSize(700, 450));
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QTRY_COMPARE(chart.grab().toImage(), fresh.grab().toImage());
        // The counts axis of the new range, not the old one's 0..10.
        const int top = LeftAxisTexts(chart, QString()).back().toInt();
        QVERIFY2(top > 3000 && top <= 3829, qPrintable(QString::number(top)));
    }

    // Range and step change together without a moment of thousands of ticks: a count axis
    // going from 0..1 to 0..3829 at a step of 1 makes a few labels, not one per count; the
    // same for the way back and for a seconds axis growing from 20 s to an hour.
    void rangeChangesReuseTheAxisLabels() {
        const struct {
            ChartWidget::Axis axis;
            double from, to;
        } cases[] = {
            {ChartWidget::Axis::Left, 1, 3829},
            {ChartWidget::Axis::Left, 3829, 1},
            {ChartWidget::Axis::Bottom, 20, 3600},
            {ChartWidget::Axis::Bottom, 3600, 20},
        };
        for (const auto& c : cases) {
            ChartWidget chart;
            chart.AddSeries(QStringLiteral("Кран"), ChartWidget::SeriesStyle::StairArea,
                            {{0, 0}, {20, 3481}, {3600, 3481}});
            chart.SetTickBase(ChartWidget::Axis::Left, 1);
            chart.SetTickBase(ChartWidget::Axis::Bottom, 1);
            chart.SetRange(ChartWidget::Axis::Left, 0, 3829);
            chart.SetRange(ChartWidget::Axis::Bottom, 0, 3600);
            chart.SetRange(c.axis, 0, c.from);
            ShowAt(chart, QSize(700, 450));
            const ObjectCount count;
            chart.SetRange(c.axis, 0, c.to);
            (void)chart.State(); // applied now
            QCoreApplication::processEvents();
            QVERIFY2(count.created() < 300, qPrintable(QString::number(count.created())));
        }
    }

    // Qt Charts stays behind the wrapper: only its own files include a Qt Charts header or
    // one of its inner headers; the public header names none.
    void onlyTheChartWrapperSeesQtCharts() {
        const QRegularExpression qtCharts(
            QStringLiteral(
                R"(^\s*#\s*include\s*<(QtCharts/\w+|Q(Chart|ChartView|PolarChart|AbstractSeries|)"
                R"(XYSeries|LineSeries|AreaSeries|SplineSeries|ScatterSeries|BarSeries|BarSet|)"
                R"(PieSeries|PieSlice|AbstractAxis|ValueAxis|CategoryAxis|LogValueAxis|)"
                R"(DateTimeAxis|BarCategoryAxis|ColorAxis|Legend|LegendMarker|XYLegendMarker|)"
                R"(AreaLegendMarker))>)"),
            QRegularExpression::MultilineOption);
        const QRegularExpression inner(
            QStringLiteral(R"(^\s*#\s*include\s*"qtui/chart_widget_(axes|depth|scene|view)\.h")"),
            QRegularExpression::MultilineOption);
        const QDir root(QStringLiteral(QT_TESTCASE_SOURCEDIR "/.."));
        int files = 0;
        for (const char* folder :
             {"qtui", "workstation", "wifitool", "config", "tools", "cli", "tests", "bench"}) {
            QDirIterator it(root.filePath(QString::fromLatin1(folder)),
                            {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = root.relativeFilePath(it.next());
                QFile file(root.filePath(path));
                QVERIFY(file.open(QIODevice::ReadOnly));
                const QString text = QString::fromUtf8(file.readAll());
                ++files;
                const bool wrapper = path.startsWith(QStringLiteral("qtui/chart_widget")) &&
                                     path != QStringLiteral("qtui/chart_widget.h");
                QVERIFY2(wrapper || !text.contains(qtCharts), qPrintable(path));
                QVERIFY2(wrapper || !text.contains(inner), qPrintable(path));
            }
        }
        QVERIFY(files > 100);
    }

    void saveBitmapWritesAWindowsBitmap() {
        ChartWidget chart;
        AddStep(chart, ChartWidget::SeriesStyle::StairArea);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chart.bmp"));
        QVERIFY(chart.SaveImage(path, "BMP"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(2), QByteArray("BM"));
        file.close();
        QImage image(path);
        QVERIFY(!image.isNull());
        QVERIFY(!RedBox(image).isEmpty());
        QVERIFY(!chart.SaveImage(dir.filePath(QStringLiteral("missing/chart.bmp")), "BMP"));
    }
};

QTEST_MAIN(ChartWidgetTest)
#include "chart_widget_test.moc"
