// The statistics page: band changes rebuild their view and the working model, switches show
// and hide series, sub-pages follow the monitoring switches and the session's readings, the 3D
// choice, print and save; charts made when first shown, right after whatever the session did
// while the page was hidden, and printed or saved whether or not they were ever shown.

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGroupBox>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "analysis/decode_pipeline.h"
#include "analysis/format.h"
#include "analysis/statistics_views.h"
#include "model/Structu.h"
#include "model/data_file.h"
#include "model/identification_page.h"
#include "model/service_page.h"
// GCC 12 at -O2 sees the optional<QString> answers of the script as maybe uninitialised.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "tests/qtui/support/scripted_prompt.h"
#include "tests/qtui/support/widget_lookup.h"
#pragma GCC diagnostic pop
#include "qtui/chart_widget.h"
#include "qtui/text_conversion.h"
#include "tests/qtui/support/chart_texts.h"
#include "tools/sample/sample_generator.h"
#include "workstation/pages/statistics_page.h"
#include "workstation/session_model.h"

using namespace kovl;

namespace {

using test::Find;
using test::Radio;

// Brings a view's points into the type the chart's State() holds, so the two can be compared
// directly. The order is kept, and QPointF's own comparison allows for rounding.
QVector<QPointF> Points(const ChartSeries& series) {
    QVector<QPointF> points;
    for (const ChartPoint& point : series.points)
        points.append(QPointF(point.x, point.y));
    return points;
}

// On the indicator: a check box only reacts to clicks on its indicator and text.
void Toggle(QCheckBox* box) {
    // QTest clicks the centre by default, and in a box stretched by its layout the centre can lie
    // to the right of the text, where a click does nothing. Eight pixels from the left edge falls
    // on the indicator.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// Nothing of the chart is made until it is first shown or exported.
bool SceneEmpty(const ChartWidget& chart) {
    // Finds the view inside the chart and looks at its scene. A chart without a view or scene
    // gives false, so true means that a scene exists and has no items.
    const auto* view = chart.findChild<QGraphicsView*>();
    return view && view->scene() && view->scene()->items().isEmpty();
}

// Pixels of a colour rather than of white, grey or black: the series' areas.
int ColouredPixels(const QImage& image) {
    // The gap between the largest and smallest channel measures how far a pixel is from grey.
    // White gives 0 and (200, 40, 40) gives 160, which counts; a pale (255, 220, 220) gives 35 and
    // does not. Axes, text and smoothed edges in grey therefore add nothing.
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            coloured += std::max({c.red(), c.green(), c.blue()}) -
                                    std::min({c.red(), c.green(), c.blue()}) >
                                60
                            ? 1
                            : 0;
        }
    return coloured;
}

// The caption must match exactly, trailing blanks included. Returns -1 when no tab has it, so
// callers check the index before using it.
int TabIndex(QTabWidget* tabs, const QString& text) {
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == text)
            return i;
    return -1;
}

} // namespace

// Clicks through a real StatisticsPage on a real SessionModel and compares tables, charts and
// files with views computed separately from the same image. The image is generated once; init()
// builds a new session, prompt and page for each test, so choices made in one test do not reach
// the next. The page is already shown then, with its first sub-page in front, and tests about
// hidden pages make their own. Changes travel both ways: clicks on the page alter the session's
// results, and readings of the session alter the page.
class StatisticsPageTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        image_ = GenerateSampleImage({1, false});
        const auto id = DecodeIdentificationPage(image_.page(kIdentificationPage));
        PipelineOptions options;
        // The same locale as the sessions get, so init() can hold a session's results against
        // these.
        options.locale = locale_;
        original_ = AnalyseImage(image_, DateTimeFromDayNumber(id.regSetupDay), true, options);
        QVERIFY(original_.valid);
    }

    void init() {
        // The page keeps working with the session and asks through the prompt, so both must exist
        // before it does.
        session_ = std::make_unique<SessionModel>(locale_);
        QVERIFY(session_->LoadBytes(image_.all(), false).ok());
        QVERIFY(session_->valid());
        QCOMPARE(results().eKp, original_.eKp); // the session ran the pipeline with its locale
        prompt_ = std::make_unique<test::ScriptedPrompt>();
        page_ = std::make_unique<StatisticsPage>(*session_);
        // The session was loaded before the page existed, so the page has to be filled by hand
        // here.
        page_->Refresh();
        // Both switches are forced on so that the second and third sub-pages can be reached
        // whatever the sample's own switches say.
        page_->ApplyMonitoringSwitches(true, true);
        page_->resize(1100, 800);
        page_->show();
        // Clicks need a laid-out window, and a chart is made only when it is first shown, so the
        // tests wait for the window to be on screen.
        QVERIFY(QTest::qWaitForWindowExposed(page_.get()));
    }

    void cleanup() {
        // The reverse of init(): the page goes first because it refers to the session.
        page_.reset();
        prompt_.reset();
        session_.reset();
    }

    // The load axis is ticked on the edges of the bands the table lists; the counts axis on
    // whole round numbers with the page's locale.
    void chartTicksFallOnBandEdges() {
        auto* chart = Find<ChartWidget>(page_.get(), "Chart1");
        // step is the number the distance between two labels must divide by. Bands of 5 and 1 are
        // ticked no closer than every 10, where 5 or 1 would crowd the axis.
        const struct {
            const char* band;
            int step;
        } cases[] = {{"20", 20}, {"10", 10}, {"5", 10}, {"1", 10}};
        for (const auto& c : cases) {
            QRadioButton* band = Radio(page_.get(), "rgStep", QString::fromLatin1(c.band));
            QTest::mouseClick(band, Qt::LeftButton, {}, QPoint(8, band->height() / 2));
            // Gives the event loop time to lay the axis out again before its labels are read.
            QTest::qWait(30);
            const QStringList bottom = test::BottomAxisTexts(*chart);
            // The first two labels give the distance, so a third is needed for the check on even
            // spacing to mean something.
            QVERIFY2(bottom.size() >= 3, qPrintable(bottom.join(u'|')));
            // Each label must be a multiple of the band and lie on an even scale. With 0, 20, 40
            // the third must equal 0 + 2 * (20 - 0) = 40, so a skipped or shifted label fails.
            for (qsizetype i = 0; i < bottom.size(); ++i)
                QVERIFY2(bottom[i].toInt() % std::atoi(c.band) == 0 &&
                             bottom[i].toInt() ==
                                 bottom[0].toInt() + i * (bottom[1].toInt() - bottom[0].toInt()),
                         qPrintable(bottom.join(u'|')));
            QVERIFY2((bottom[1].toInt() - bottom[0].toInt()) % c.step == 0,
                     qPrintable(bottom.join(u'|')));
        }
        for (const QString& label :
             test::LeftAxisTexts(*chart, QStringLiteral("Количество циклов"))) {
            // toInt() reports failure for text with a decimal part, such as "2;5" in the locale
            // used here, so only whole counts pass.
            bool whole = false;
            label.toInt(&whole);
            QVERIFY2(whole, qPrintable(label));
        }
    }

    void showsTheViewsOfTheWorkingModel() {
        QCOMPARE(page_->objectName(), QStringLiteral("StatisticsPage"));
        auto* table = Find<QTableWidget>(page_.get(), "lvLoad");
        QCOMPARE(table->rowCount(), static_cast<int>(results().lvLoad.rows.size()));
        // Two leading columns, the band being the second of them, and one for each of the five
        // series. lvTimes has the same two and four series, hence six.
        QCOMPARE(table->columnCount(), 7);
        QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("Нагрузка, %"));
        QCOMPARE(table->item(0, 1)->text(), QString::fromStdString(results().lvLoad.rows[0].band));
        QCOMPARE(Find<QTableWidget>(page_.get(), "lvTimes")->columnCount(), 6);
        auto* chart = Find<ChartWidget>(page_.get(), "Chart1");
        QCOMPARE(chart->SeriesCount(), 5);
        // The trailing blanks belong to the title and are compared as well.
        QCOMPARE(chart->State().series[0].title, QStringLiteral("Кран      "));
        QVERIFY(Find<QCheckBox>(page_.get(), "chbKran")->isChecked());
        QVERIFY(Radio(page_.get(), "rgStep", QStringLiteral("20"))->isChecked());
        QCOMPARE(page_->BandWidths(), (std::array<int, 3>{20, 20, 20}));
    }

    void bandChangeRebuildsTableChartAndModel() {
        auto* table = Find<QTableWidget>(page_.get(), "lvLoad");
        // Taken before the click, to show afterwards that narrower bands give a longer table.
        const int rowsAt20 = table->rowCount();
        QTest::mouseClick(Radio(page_.get(), "rgStep", QStringLiteral("5")), Qt::LeftButton);
        QCOMPARE(page_->BandWidths()[0], 5);
        QCOMPARE(results().lvLoad.bandWidth, 5);
        // Computed straight from the image, apart from the session, so the page, its model and the
        // chart are all held against an outside result.
        const StatisticsView expected = FillCycleView(image_, 5, locale_, {});
        QCOMPARE(results().lvLoad.rows.size(), expected.rows.size());
        QCOMPARE(table->rowCount(), static_cast<int>(expected.rows.size()));
        QVERIFY(table->rowCount() > rowsAt20);
        // The first two columns are no series values, so value v stands in column v + 2.
        for (int r = 0; r < table->rowCount(); ++r)
            for (int v = 0; v < 5; ++v)
                QCOMPARE(
                    table->item(r, v + 2)->text(),
                    QString::fromStdString(expected.rows[std::size_t(r)].values[std::size_t(v)]));
        auto* chart = Find<ChartWidget>(page_.get(), "Chart1");
        // The chart's data has to be rebuilt along with the table; comparing every series catches
        // one that was left at the old width.
        for (int i = 0; i < chart->SeriesCount(); ++i)
            QCOMPARE(chart->State().series[i].points, Points(expected.series[std::size_t(i)]));
        // The other views stay as they were.
        QCOMPARE(results().lvTimes.bandWidth, 20);
    }

    void rebuildTakesTheSessionsConventions() {
        // The radio buttons of this view are on the second sub-page, which must be in front for a
        // mouse click to reach them.
        ShowTab(1);
        QTest::mouseClick(Radio(page_.get(), "rgStep2", QStringLiteral("10")), Qt::LeftButton);
        const StatisticsView expected = FillMechanismHoursView(image_, 10, locale_, {});
        auto* table = Find<QTableWidget>(page_.get(), "lvTimes");
        QCOMPARE(table->rowCount(), static_cast<int>(expected.rows.size()));
        // Shows that at least one cell contains the locale's own separator. With whole numbers
        // only, the comparison would hold under any locale and prove nothing.
        bool decimals = false;
        for (int r = 0; r < table->rowCount(); ++r)
            for (int v = 0; v < 4; ++v) {
                const QString text = table->item(r, v + 2)->text();
                QCOMPARE(text, QString::fromStdString(
                                   expected.rows[std::size_t(r)].values[std::size_t(v)]));
                decimals = decimals || text.contains(u';');
            }
        QVERIFY(decimals);
    }

    void bandChangeWithoutValidDataKeepsTheModel() {
        // A reading whose data version is refused leaves the data invalid.
        RecorderImage refused = image_;
        // The version byte is changed in a copy, because image_ is shared by all tests.
        refused.bytes[kDataVersionOffset] = 3;
        QCOMPARE(session_->LoadBytes(refused.all(), false).kind(), FailureKind::DataVersion);
        QVERIFY(!session_->valid());
        ShowTab(1);
        QTest::mouseClick(Radio(page_.get(), "rgStep2", QStringLiteral("1")), Qt::LeftButton);
        // The page takes the new choice although nothing can be rebuilt; the model keeps the width
        // of its last valid result.
        QCOMPARE(page_->BandWidths()[1], 1);
        QCOMPARE(results().lvTimes.bandWidth, 20);
    }

    void followsTheReadingsOfTheSession() {
        auto* table = Find<QTableWidget>(page_.get(), "lvLoad");
        auto* chart = Find<ChartWidget>(page_.get(), "Chart1");
        const QString before = table->item(0, 2)->text();
        const RecorderImage other = GenerateSampleImage({3, false});
        // The table is compared right after the load with no event loop in between, so the page
        // must have followed by the time LoadBytes() returns.
        QVERIFY(session_->LoadBytes(other.all(), false).ok()); // no Refresh() by hand
        const StatisticsView& shown = results().lvLoad;
        QCOMPARE(table->rowCount(), static_cast<int>(shown.rows.size()));
        bool changed = false;
        for (int r = 0; r < table->rowCount(); ++r) {
            QCOMPARE(table->item(r, 2)->text(),
                     QString::fromStdString(shown.rows[std::size_t(r)].values[0]));
            changed = changed || table->item(r, 2)->text() != before;
        }
        QVERIFY(changed);
        QCOMPARE(chart->State().series[0].points, Points(shown.series[0]));
    }

    // The widths are held by the session, not just by the page, so a new reading is analysed with
    // them: 5 and 1 where a choice was made, 20 where none was.
    void bandChoicesGoToTheSession() {
        QTest::mouseClick(Radio(page_.get(), "rgStep", QStringLiteral("5")), Qt::LeftButton);
        ShowTab(2);
        QTest::mouseClick(Radio(page_.get(), "rgStep3", QStringLiteral("1")), Qt::LeftButton);
        QVERIFY(session_->LoadBytes(image_.all(), false).ok());
        QCOMPARE(results().lvLoad.bandWidth, 5);
        QCOMPARE(results().lvTimes.bandWidth, 20);
        QCOMPARE(results().lvLebs.bandWidth, 1);

        // A page made for a session starts from the session's choices.
        SessionModel other(locale_);
        other.SetBandWidths(10, 1, 5);
        StatisticsPage page(other);
        QCOMPARE(page.BandWidths(), (std::array<int, 3>{10, 1, 5}));
        QVERIFY(Radio(&page, "rgStep2", QStringLiteral("1"))->isChecked());
    }

    void switchHidesItsSeriesAndRescalesTheAxis() {
        auto* chart = Find<ChartWidget>(page_.get(), "Chart1");
        auto* crane = Find<QCheckBox>(page_.get(), "chbKran");
        std::vector<bool> shown;
        // The names are in the order of the series, since AxisMaximum() and seriesSwitchOn match a
        // switch to its series by position.
        for (const char* name : {"chbKran", "chbLeb1", "chbLeb2", "chbLeb3", "chbLeb4"})
            shown.push_back(Find<QCheckBox>(page_.get(), name)->isChecked());
        QCOMPARE(chart->Range(ChartWidget::Axis::Left).second,
                 AxisMaximum(results().lvLoad, shown));
        const double before = chart->Range(ChartWidget::Axis::Left).second;
        // Hiding a series must also lower the axis to the largest one still shown. shown is
        // updated by hand to follow the click, so the expected maximum is worked out without
        // asking the page.
        Toggle(crane);
        QVERIFY(!crane->isChecked());
        QVERIFY(!chart->State().series[0].visible);
        shown[0] = false;
        QCOMPARE(chart->Range(ChartWidget::Axis::Left).second,
                 AxisMaximum(results().lvLoad, shown));
        // The crane counts every cycle, so it is the largest series of the sample.
        QVERIFY(chart->Range(ChartWidget::Axis::Left).second < before);
        QCOMPARE(results().lvLoad.seriesSwitchOn, shown);
        // A click never rebuilds: the crane stays off through a band change too.
        QTest::mouseClick(Radio(page_.get(), "rgStep", QStringLiteral("10")), Qt::LeftButton);
        QVERIFY(!crane->isChecked());
        QVERIFY(!chart->State().series[0].visible);
    }

    void legendOnlyWithMoreThanOneSwitch() {
        ShowTab(1);
        auto* chart = Find<ChartWidget>(page_.get(), "Chart2");
        // Which switches start on depends on the sample, so the test works with the boxes that are
        // checked and not with fixed ones.
        std::vector<QCheckBox*> on;
        for (const char* name : {"chbMeh1", "chbMeh2", "chbMeh3", "chbMeh4"}) {
            auto* box = Find<QCheckBox>(page_.get(), name);
            if (box->isChecked())
                on.push_back(box);
        }
        // At least two end up on in every case. With only chbMeh1 on, chbMeh2 is added; with only
        // chbMeh3 on, both are added, making three; with none on, the two are added.
        if (on.size() < 2) {
            // Too few units worked in the sample: switch a second one on by hand.
            for (const char* name : {"chbMeh1", "chbMeh2"}) {
                auto* box = Find<QCheckBox>(page_.get(), name);
                if (!box->isChecked()) {
                    // The space key toggles the box that has the focus, so the focus must be set
                    // first.
                    box->setFocus();
                    QTest::keyClick(box, Qt::Key_Space);
                    on.push_back(box);
                }
            }
        }
        QVERIFY(on.size() >= 2);
        QVERIFY(chart->State().legendVisible);
        // Starts at 1 and so leaves on[0] as the only switch, the case in which the legend must
        // go. Switching on[1] back makes two again and the legend must return.
        for (std::size_t i = 1; i < on.size(); ++i)
            Toggle(on[i]);
        QVERIFY(!chart->State().legendVisible);
        Toggle(on[1]);
        QVERIFY(chart->State().legendVisible);
    }

    void subPagesFollowTheMonitoringSwitches() {
        auto* tabs = page_->findChild<QTabWidget*>();
        const int mechanisms = TabIndex(tabs, QStringLiteral("Работа механизмов "));
        const int winches = TabIndex(tabs, QStringLiteral("Работа лебёдок"));
        QVERIFY(mechanisms >= 0 && winches >= 0);
        // Written straight into the session's results, so Refresh() has to read them from there.
        // They are opposite to each other, which catches a page that mixes the two up.
        results().mechanismMonitoring = false;
        results().winchMonitoring = true;
        page_->Refresh();
        QVERIFY(!tabs->isTabVisible(mechanisms));
        QVERIFY(tabs->isTabVisible(winches));
        // The direct call wins over the values Refresh() has just applied and turns both sub-pages
        // round. The cycles sub-page is bound to neither switch and stays.
        page_->ApplyMonitoringSwitches(true, false);
        QVERIFY(tabs->isTabVisible(mechanisms));
        QVERIFY(!tabs->isTabVisible(winches));
        QVERIFY(tabs->isTabVisible(TabIndex(tabs, QStringLiteral("Распределение циклов"))));
    }

    void view3DSwitch() {
        ShowTab(2);
        auto* chart = Find<ChartWidget>(page_.get(), "Chart3");
        QVERIFY(chart->State().depth);
        // The choice belongs to one chart: the first must keep its depth while the third loses it.
        QTest::mouseClick(Radio(page_.get(), "sRadioGroup3", QStringLiteral("Выкл.")),
                          Qt::LeftButton);
        QVERIFY(!chart->State().depth);
        QVERIFY(Find<ChartWidget>(page_.get(), "Chart1")->State().depth);
        QTest::mouseClick(Radio(page_.get(), "sRadioGroup3", QStringLiteral("Вкл. ")),
                          Qt::LeftButton);
        QVERIFY(chart->State().depth);
    }

    void saveWritesABitmap() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chart.bmp"));
        // The scripted answer must be there before the click, because the handler asks for the
        // name while the click is being processed.
        prompt_->saveFiles.push_back(path);
        QTest::mouseClick(Find<QPushButton>(page_.get(), "bbSaveImage"), Qt::LeftButton);
        QCOMPARE(prompt_->saveTitles, QStringList{QStringLiteral("Сохранение графика")});
        QVERIFY(prompt_->messages.isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // "BM" is the signature at the start of every BMP file, so the format is checked by
        // content and not by the file name.
        QCOMPARE(file.read(2), QByteArray("BM"));
    }

    void failedSaveIsReported() {
        QTemporaryDir dir;
        // The folder "missing" is never created, so the file cannot be opened for writing.
        const QString path = dir.filePath(QStringLiteral("missing/chart.bmp"));
        prompt_->saveFiles.push_back(path);
        ShowTab(1);
        QTest::mouseClick(Find<QPushButton>(page_.get(), "sBitBtn6"), Qt::LeftButton);
        // Exactly one message, and it names the path, so the user can tell which file was not
        // written.
        QCOMPARE(prompt_->messages.size(), 1);
        QVERIFY(prompt_->messages[0].contains(path));
    }

    void cancelledPrintPrintsNothing() {
        // The printer dialog is answered with a refusal. It must have been asked for once, and a
        // refusal is no error, so no message may follow.
        prompt_->printerAnswer = false;
        QTest::mouseClick(Find<QPushButton>(page_.get(), "bbPrintImage"), Qt::LeftButton);
        QCOMPARE(prompt_->printerRequests, 1);
        QVERIFY(prompt_->messages.isEmpty());
    }

    // A page that was never shown holds its charts as data; each chart is made when its
    // sub-page is first shown.
    void chartsAreMadeWhenTheirSubPageIsFirstShown() {
        // A session and page of its own, because the page from init() has been on screen already.
        SessionModel session(locale_);
        QVERIFY(session.LoadBytes(image_.all(), false).ok());
        StatisticsPage page(session);
        page.Refresh();
        page.resize(1100, 800);
        for (const char* name : {"Chart1", "Chart2", "Chart3"})
            QVERIFY2(SceneEmpty(*Find<ChartWidget>(&page, name)), name);
        // The data is complete before the scene is: State() lists all four series while the chart
        // has no items yet.
        QCOMPARE(Find<ChartWidget>(&page, "Chart2")->State().series.size(), std::size_t{4});
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(!SceneEmpty(*Find<ChartWidget>(&page, "Chart1")));
        QVERIFY(SceneEmpty(*Find<ChartWidget>(&page, "Chart2")));
        QVERIFY(SceneEmpty(*Find<ChartWidget>(&page, "Chart3")));
        // Jumps over the second sub-page, so its chart must stay unmade while the third is made at
        // once.
        page.findChild<QTabWidget*>()->setCurrentIndex(2);
        QVERIFY(!SceneEmpty(*Find<ChartWidget>(&page, "Chart3")));
        QVERIFY(SceneEmpty(*Find<ChartWidget>(&page, "Chart2")));
    }

    // Whatever the session did while the page was hidden (never shown, or shown and left),
    // the page then shows it as a page made afresh on the same session does.
    void sessionChangesWhileHiddenAreShownWhenThePageIs() {
        QTemporaryDir dir;
        // The previous inspection's file of the same recorder, read a year earlier.
        RecorderImage previous = GenerateSampleImage({1, false});
        Timestamp stamp = ReadTimestamp(previous.page(kServicePage), kDateOfReadingOffset);
        stamp[4] = static_cast<std::uint8_t>(stamp[4] - 1);
        WriteTimestamp(previous.page(kServicePage), kDateOfReadingOffset, stamp);
        const std::filesystem::path previousPath = ToPath(dir.filePath(QStringLiteral("prev.bbu")));
        QVERIFY(SaveDataFile(previousPath, previous).ok());
        const RecorderImage other = GenerateSampleImage({3, false});
        // The winch monitoring switch (page 5, byte 35, bit 1) turned off by an editor.
        const auto switches =
            static_cast<std::uint8_t>(image_.bytes[PageOffset(5) + 35] & ~std::uint8_t{0x02});
        // Clearing one bit leaves the other switches of the byte alone: 0x07 would become 0x05.
        // The edit names the page, the byte within it and the new bytes.
        const std::vector<ImageEdit> winchesOff = {{5, 35, {switches}}};

        // The functions capture local variables by reference and are called only inside this
        // method, while those still exist.
        const struct {
            const char* name;
            std::function<bool(SessionModel&)> change;
        } cases[] = {
            {"a new reading",
             [&](SessionModel& session) { return session.LoadBytes(other.all(), false).ok(); }},
            {"Начало",
             [&](SessionModel& session) { return session.Combine(previousPath, false).ok(); }},
            {"an edit",
             [&](SessionModel& session) {
                 // Besides succeeding, the edit must have turned the switch off in the results;
                 // otherwise the case would pass without a sub-page ever being hidden.
                 return session.ApplySettingsEdit(winchesOff).ok() &&
                        !session.results().winchMonitoring;
             }},
        };
        // Each change is tried on a page that was never shown, whose charts do not exist yet, and
        // on one shown before, whose finished charts could be out of date.
        for (const auto& c : cases)
            for (const bool shownBefore : {false, true}) {
                const QString what =
                    QString::fromUtf8(c.name) + QLatin1String(shownBefore ? " (shown before)" : "");
                SessionModel session(locale_);
                QVERIFY(session.LoadBytes(image_.all(), false).ok());
                StatisticsPage page(session);
                page.Refresh();
                page.resize(1100, 800);
                auto* tabs = page.findChild<QTabWidget*>();
                if (shownBefore) {
                    page.show();
                    QVERIFY(QTest::qWaitForWindowExposed(&page));
                    // Visiting every sub-page makes all the charts, so that each of them has an
                    // old state to get rid of. The first is then chosen again, as on a new page.
                    for (int i = 0; i < tabs->count(); ++i)
                        tabs->setCurrentIndex(i);
                    tabs->setCurrentIndex(0);
                    page.hide();
                }
                QVERIFY2(c.change(session), qPrintable(what));
                // Lets queued updates run while the page is still hidden, so an update lost
                // because of that would show below.
                QCoreApplication::processEvents();

                // Made after the change, so it has no earlier state and serves as the reference.
                // Both pages get the same size, without which their pictures could not be equal.
                StatisticsPage fresh(session);
                fresh.Refresh();
                fresh.resize(1100, 800);
                auto* freshTabs = fresh.findChild<QTabWidget*>();
                page.show();
                fresh.show();
                QVERIFY(QTest::qWaitForWindowExposed(&page));
                QVERIFY(QTest::qWaitForWindowExposed(&fresh));
                const Results& results = session.results();
                const StatisticsView* views[] = {&results.lvLoad, &results.lvTimes,
                                                 &results.lvLebs};
                for (int i = 0; i < tabs->count(); ++i) {
                    // Visibility is compared before a tab is skipped, so a sub-page wrongly hidden
                    // or left on view fails here.
                    QCOMPARE(tabs->isTabVisible(i), freshTabs->isTabVisible(i));
                    if (!tabs->isTabVisible(i))
                        continue;
                    tabs->setCurrentIndex(i);
                    freshTabs->setCurrentIndex(i);
                    // The sub-pages, the charts Chart1 to Chart3 and the entries of views go in
                    // the same order, so one index serves all three.
                    const QString name = QStringLiteral("Chart%1").arg(i + 1);
                    auto* chart = Find<ChartWidget>(&page, qPrintable(name));
                    auto* reference = Find<ChartWidget>(&fresh, qPrintable(name));
                    const ChartState state = chart->State();
                    QCOMPARE(state.series.size(), views[i]->series.size());
                    for (std::size_t k = 0; k < state.series.size(); ++k)
                        QCOMPARE(state.series[k].points, Points(views[i]->series[k]));
                    // The data can be right while the drawing is old, so the pictures are compared
                    // as well, pixel by pixel. The check is repeated because painting may need a
                    // few turns of the event loop to settle.
                    QTRY_VERIFY2(chart->grab().toImage() == reference->grab().toImage(),
                                 qPrintable(what + u' ' + name));
                }
            }
    }

    // Saving and printing make a chart that was never shown (the page opens on its first
    // sub-page) and put its series on the picture and on the paper.
    void chartsNeverShownAreSavedAndPrinted() {
        QTemporaryDir dir;
        auto* winches = Find<ChartWidget>(page_.get(), "Chart3");
        // Makes sure of the starting point: if the chart had been made already, saving it would
        // prove nothing.
        QVERIFY(SceneEmpty(*winches));
        const QString picture = dir.filePath(QStringLiteral("winches.bmp"));
        prompt_->saveFiles.push_back(picture);
        // click() calls the button directly. A mouse click would need the button to be visible,
        // and its sub-page must stay hidden here.
        Find<QPushButton>(page_.get(), "sBitBtn8")->click();
        QVERIFY(prompt_->messages.isEmpty());
        // QImage is null when the file is absent or cannot be decoded, so this checks that the
        // picture can be read back.
        const QImage saved(picture);
        QVERIFY(!saved.isNull());
        // A frame with axes and captions in black or grey counts as nothing, so the threshold is
        // reached only when coloured areas are drawn.
        QVERIFY2(ColouredPixels(saved) > 2000, qPrintable(QString::number(ColouredPixels(saved))));

        // An empty page for comparison: a printed chart is far more than that.
        const QString blank = dir.filePath(QStringLiteral("blank.pdf"));
        {
            // The painter is destroyed before the printer, which ends the document, and the block
            // is left before the file's size is read.
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(blank);
            QPainter painter(&printer);
        }
        auto* mechanisms = Find<ChartWidget>(page_.get(), "Chart2");
        QVERIFY(SceneEmpty(*mechanisms));
        prompt_->printerAnswer = true;
        prompt_->printToPdf = dir.filePath(QStringLiteral("mechanisms.pdf"));
        Find<QPushButton>(page_.get(), "sBitBtn5")->click();
        QCOMPARE(prompt_->printerRequests, 1);
        QVERIFY(prompt_->messages.isEmpty());
        // The PDF is judged by its signature and its size. The 4000 bytes over the empty page
        // leave no room for a sheet on which the chart was forgotten.
        QFile printed(prompt_->printToPdf);
        QVERIFY(printed.open(QIODevice::ReadOnly));
        QVERIFY(printed.read(4) == QByteArray("%PDF"));
        QVERIFY2(
            printed.size() > QFile(blank).size() + 4000,
            qPrintable(QStringLiteral("%1 / %2").arg(printed.size()).arg(QFile(blank).size())));
    }

  private:
    // The indices are those of the tab widget: 0 for cycles, 1 for mechanisms, 2 for winches.
    // Hidden tabs keep their index.
    void ShowTab(int index) { page_->findChild<QTabWidget*>()->setCurrentIndex(index); }

    // Gives the session's own results, not a copy: tests can change them, and a reference taken
    // from here shows later changes.
    Results& results() { return session_->results(); }

    // Filled once and shared by all tests; a test that needs other bytes changes a copy.
    RecorderImage image_;
    Results original_;
    // Anything but the system's conventions, so a page that asks the system shows it.
    LocaleFormat locale_{.decimalSeparator = ";"};
    // These three are declared in the order they depend on each other, so they would be destroyed
    // in the right order even without cleanup().
    std::unique_ptr<SessionModel> session_;
    std::unique_ptr<test::ScriptedPrompt> prompt_;
    std::unique_ptr<StatisticsPage> page_;
};

QTEST_MAIN(StatisticsPageTest)
#include "statistics_page_test.moc"
