// The statistics page: band changes rebuild their view and the working model, switches show
// and hide series, sub-pages follow the monitoring switches, the 3D choice, print and save.

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "analysis/decode_pipeline.h"
#include "analysis/format.h"
#include "analysis/statistics_views.h"
#include "model/Structu.h"
#include "model/identification_page.h"
// GCC 12 at -O2 sees the optional<QString> answers of the script as maybe uninitialised.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "tests/qtui/support/scripted_prompt.h"
#include "tests/qtui/support/widget_lookup.h"
#pragma GCC diagnostic pop
#include "qtui/chart_widget.h"
#include "tools/sample/sample_generator.h"
#include "workstation/pages/statistics_page.h"

using namespace kovl;

namespace {

using test::Find;
using test::Radio;

QVector<QPointF> Points(const ChartSeries& series) {
    QVector<QPointF> points;
    for (const ChartPoint& point : series.points)
        points.append(QPointF(point.x, point.y));
    return points;
}

// On the indicator: a check box only reacts to clicks on its indicator and text.
void Toggle(QCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

int TabIndex(QTabWidget* tabs, const QString& text) {
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == text)
            return i;
    return -1;
}

} // namespace

class StatisticsPageTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        image_ = GenerateSampleImage({1, false});
        const auto id = DecodeIdentificationPage(image_.page(kIdentificationPage));
        original_ = AnalyseImage(image_, DateTimeFromDayNumber(id.regSetupDay), true, {});
        QVERIFY(original_.valid);
    }

    void init() {
        results_ = original_;
        valid_ = true;
        prompt_ = std::make_unique<test::ScriptedPrompt>();
        page_ = std::make_unique<StatisticsPage>(
            [this]() -> Results& { return results_; },
            [this]() -> const RecorderImage& { return image_; }, [this] { return valid_; });
        page_->Refresh();
        page_->ApplyMonitoringSwitches(true, true);
        page_->resize(1100, 800);
        page_->show();
        QVERIFY(QTest::qWaitForWindowExposed(page_.get()));
    }

    void cleanup() {
        page_.reset();
        prompt_.reset();
    }

    void showsTheViewsOfTheWorkingModel() {
        QCOMPARE(page_->objectName(), QStringLiteral("StatisticsPage"));
        auto* table = Find<QTableWidget>(page_.get(), "lvLoad");
        QCOMPARE(table->rowCount(), static_cast<int>(results_.lvLoad.rows.size()));
        QCOMPARE(table->columnCount(), 7);
        QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("Нагрузка, %"));
        QCOMPARE(table->item(0, 1)->text(), QString::fromStdString(results_.lvLoad.rows[0].band));
        QCOMPARE(Find<QTableWidget>(page_.get(), "lvTimes")->columnCount(), 6);
        auto* chart = Find<ChartWidget>(page_.get(), "Chart1");
        QCOMPARE(chart->SeriesCount(), 5);
        QCOMPARE(chart->SeriesTitle(0), QStringLiteral("Кран      "));
        QVERIFY(Find<QCheckBox>(page_.get(), "chbKran")->isChecked());
        QVERIFY(Radio(page_.get(), "rgStep", QStringLiteral("20"))->isChecked());
        QCOMPARE(page_->BandWidths(), (std::array<int, 3>{20, 20, 20}));
    }

    void bandChangeRebuildsTableChartAndModel() {
        auto* table = Find<QTableWidget>(page_.get(), "lvLoad");
        const int rowsAt20 = table->rowCount();
        QTest::mouseClick(Radio(page_.get(), "rgStep", QStringLiteral("5")), Qt::LeftButton);
        QCOMPARE(page_->BandWidths()[0], 5);
        QCOMPARE(results_.lvLoad.bandWidth, 5);
        const StatisticsView expected = FillCycleView(image_, 5, SystemLocaleFormat(), {});
        QCOMPARE(results_.lvLoad.rows.size(), expected.rows.size());
        QCOMPARE(table->rowCount(), static_cast<int>(expected.rows.size()));
        QVERIFY(table->rowCount() > rowsAt20);
        auto* chart = Find<ChartWidget>(page_.get(), "Chart1");
        for (int i = 0; i < chart->SeriesCount(); ++i)
            QCOMPARE(chart->SeriesPoints(i), Points(expected.series[std::size_t(i)]));
        // The other views stay as they were.
        QCOMPARE(results_.lvTimes.bandWidth, 20);
    }

    void bandChangeWithoutValidDataKeepsTheModel() {
        valid_ = false;
        ShowTab(1);
        QTest::mouseClick(Radio(page_.get(), "rgStep2", QStringLiteral("1")), Qt::LeftButton);
        QCOMPARE(page_->BandWidths()[1], 1);
        QCOMPARE(results_.lvTimes.bandWidth, 20);
    }

    void switchHidesItsSeriesAndRescalesTheAxis() {
        auto* chart = Find<ChartWidget>(page_.get(), "Chart1");
        auto* crane = Find<QCheckBox>(page_.get(), "chbKran");
        std::vector<bool> shown;
        for (const char* name : {"chbKran", "chbLeb1", "chbLeb2", "chbLeb3", "chbLeb4"})
            shown.push_back(Find<QCheckBox>(page_.get(), name)->isChecked());
        QCOMPARE(chart->LeftAxisMaximum(), AxisMaximum(results_.lvLoad, shown));
        const double before = chart->LeftAxisMaximum();
        Toggle(crane);
        QVERIFY(!crane->isChecked());
        QVERIFY(!chart->SeriesVisible(0));
        shown[0] = false;
        QCOMPARE(chart->LeftAxisMaximum(), AxisMaximum(results_.lvLoad, shown));
        // The crane counts every cycle, so it is the largest series of the sample.
        QVERIFY(chart->LeftAxisMaximum() < before);
        QCOMPARE(results_.lvLoad.seriesSwitchOn, shown);
        // A click never rebuilds: the crane stays off through a band change too.
        QTest::mouseClick(Radio(page_.get(), "rgStep", QStringLiteral("10")), Qt::LeftButton);
        QVERIFY(!crane->isChecked());
        QVERIFY(!chart->SeriesVisible(0));
    }

    void legendOnlyWithMoreThanOneSwitch() {
        ShowTab(1);
        auto* chart = Find<ChartWidget>(page_.get(), "Chart2");
        std::vector<QCheckBox*> on;
        for (const char* name : {"chbMeh1", "chbMeh2", "chbMeh3", "chbMeh4"}) {
            auto* box = Find<QCheckBox>(page_.get(), name);
            if (box->isChecked())
                on.push_back(box);
        }
        if (on.size() < 2) {
            // Too few units worked in the sample: switch a second one on by hand.
            for (const char* name : {"chbMeh1", "chbMeh2"}) {
                auto* box = Find<QCheckBox>(page_.get(), name);
                if (!box->isChecked()) {
                    box->setFocus();
                    QTest::keyClick(box, Qt::Key_Space);
                    on.push_back(box);
                }
            }
        }
        QVERIFY(on.size() >= 2);
        QVERIFY(chart->LegendVisible());
        for (std::size_t i = 1; i < on.size(); ++i)
            Toggle(on[i]);
        QVERIFY(!chart->LegendVisible());
        Toggle(on[1]);
        QVERIFY(chart->LegendVisible());
    }

    void subPagesFollowTheMonitoringSwitches() {
        auto* tabs = page_->findChild<QTabWidget*>();
        const int mechanisms = TabIndex(tabs, QStringLiteral("Работа механизмов "));
        const int winches = TabIndex(tabs, QStringLiteral("Работа лебёдок"));
        QVERIFY(mechanisms >= 0 && winches >= 0);
        results_.mechanismMonitoring = false;
        results_.winchMonitoring = true;
        page_->Refresh();
        QVERIFY(!tabs->isTabVisible(mechanisms));
        QVERIFY(tabs->isTabVisible(winches));
        page_->ApplyMonitoringSwitches(true, false);
        QVERIFY(tabs->isTabVisible(mechanisms));
        QVERIFY(!tabs->isTabVisible(winches));
        QVERIFY(tabs->isTabVisible(TabIndex(tabs, QStringLiteral("Распределение циклов"))));
    }

    void view3DSwitch() {
        ShowTab(2);
        auto* chart = Find<ChartWidget>(page_.get(), "Chart3");
        QVERIFY(chart->Is3D());
        QTest::mouseClick(Radio(page_.get(), "sRadioGroup3", QStringLiteral("Выкл.")),
                          Qt::LeftButton);
        QVERIFY(!chart->Is3D());
        QVERIFY(Find<ChartWidget>(page_.get(), "Chart1")->Is3D());
        QTest::mouseClick(Radio(page_.get(), "sRadioGroup3", QStringLiteral("Вкл. ")),
                          Qt::LeftButton);
        QVERIFY(chart->Is3D());
    }

    void saveWritesABitmap() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chart.bmp"));
        prompt_->saveFiles.push_back(path);
        QTest::mouseClick(Find<QPushButton>(page_.get(), "bbSaveImage"), Qt::LeftButton);
        QCOMPARE(prompt_->saveTitles, QStringList{QStringLiteral("Сохранение графика")});
        QVERIFY(prompt_->messages.isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(2), QByteArray("BM"));
    }

    void failedSaveIsReported() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("missing/chart.bmp"));
        prompt_->saveFiles.push_back(path);
        ShowTab(1);
        QTest::mouseClick(Find<QPushButton>(page_.get(), "sBitBtn6"), Qt::LeftButton);
        QCOMPARE(prompt_->messages.size(), 1);
        QVERIFY(prompt_->messages[0].contains(path));
    }

    void cancelledPrintPrintsNothing() {
        prompt_->printerAnswer = false;
        QTest::mouseClick(Find<QPushButton>(page_.get(), "bbPrintImage"), Qt::LeftButton);
        QCOMPARE(prompt_->printerRequests, 1);
        QVERIFY(prompt_->messages.isEmpty());
    }

  private:
    void ShowTab(int index) { page_->findChild<QTabWidget*>()->setCurrentIndex(index); }

    RecorderImage image_;
    Results original_, results_;
    bool valid_ = true;
    std::unique_ptr<test::ScriptedPrompt> prompt_;
    std::unique_ptr<StatisticsPage> page_;
};

QTEST_MAIN(StatisticsPageTest)
#include "statistics_page_test.moc"
