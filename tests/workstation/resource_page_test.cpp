// The sub-page "Остаточный ресурс": the facts, the nine elements with their states in colour, the
// bar chart of the used share with the lines at 80 % and 100 %, the note; it follows the
// session's readings and stays with the whole recorded life after a combination.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "analysis/resource.h"
#include "analysis/resource_texts.h"
#include "model/data_file.h"
#include "model/service_page.h"
#include "model/text_field.h"
#include "qtui/chart_widget.h"
#include "tests/qtui/support/widget_lookup.h"
#include "tools/sample/sample_generator.h"
#include "workstation/pages/resource_page.h"
#include "workstation/session_model.h"

using namespace kovl;

namespace {

// Loads generated recorder images through a real SessionModel and compares what a live
// ResourcePage shows with what the analysis functions return for the same session. Most expected
// texts and colours come from the helpers ResourceRowTexts, ResourceFacts and StateColor, while a
// few literals pin values on their own. The path under test is LoadBytes or Combine on the
// session, after which the page must have updated itself, since no test calls the page to refresh
// it. init and cleanup give every test its own session and page, so no reading carries over.
QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace

class ResourcePageTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs this before each test function and skips that function if the check here fails.
    void init() {
        session_ = std::make_unique<SessionModel>(locale_);
        page_ = std::make_unique<ResourcePage>(*session_);
        page_->resize(1200, 800);
        page_->show();
        QVERIFY(QTest::qWaitForWindowExposed(page_.get()));
    }
    // Runs after failed tests too. The page goes first because it was built on the session.
    void cleanup() {
        page_.reset();
        session_.reset();
    }

    void showsTheAssessmentOfTheReading() {
        // Put into service five years before the recorder, and small groups: every state shows.
        auto image = NewSampleImage({1, false});
        // page6 is a view into the image, so the writes below reach the bytes that image->all()
        // hands to the session.
        auto page6 = image->page(kIdentificationPage);
        const CivilDate commissioned =
            DateFromDayNumber(ReadI32(page6, kIdentificationLayout.regSetupDay.offset) - 1826);
        // The page stores the date as text, with day and month padded to two digits: 3 July 2015
        // becomes "03.07.2015".
        WriteTextField(page6, kIdentificationLayout.enter.offset, kIdentificationLayout.enter.width,
                       QStringLiteral("%1.%2.%3")
                           .arg(commissioned.day, 2, 10, QLatin1Char('0'))
                           .arg(commissioned.month, 2, 10, QLatin1Char('0'))
                           .arg(commissioned.year)
                           .toStdString());
        WriteTextField(page6, kIdentificationLayout.group.offset, kIdentificationLayout.group.width,
                       "1"); // A1: 8000 cycles
        WriteTextField(page6, kIdentificationLayout.groupL.offset,
                       kIdentificationLayout.groupL.width, "(1;8;-;-)");
        WriteTextField(page6, kIdentificationLayout.groupM.offset,
                       kIdentificationLayout.groupM.width, "(1;3;3;-)");
        QVERIFY(session_->LoadBytes(image->all(), false).ok());
        // Computed from the session the page shows, so every comparison below sets the page
        // against the same numbers.
        const ResourceAssessment a = AssessSessionResource(session_->session());
        QVERIFY(a.unrecordedYears > 4.9);
        // These four elements cover four different states, so the loops below compare different
        // colours and texts and not nine equal rows.
        QCOMPARE(a.elements[0].state, std::string(kResourceWithinText));
        QCOMPARE(a.elements[1].state, std::string(kResourceExhaustedText));
        QCOMPARE(a.elements[3].state, std::string(kResourceNoDataText));
        QCOMPARE(a.elements[5].state, std::string(kResourceNearText));

        QTableWidget* table = test::Find<QTableWidget>(page_.get(), "lvResource");
        QCOMPARE(table->rowCount(), static_cast<int>(kResourceElementCount));
        QCOMPARE(table->columnCount(), static_cast<int>(kResourceColumnCount));
        for (std::size_t e = 0; e < kResourceElementCount; ++e) {
            const auto texts = ResourceRowTexts(a.elements[e], locale_);
            for (std::size_t c = 0; c < texts.size(); ++c)
                QCOMPARE(table->item(static_cast<int>(e), static_cast<int>(c))->text(),
                         Text(texts[c]));
            // The state is the last column, and its cell background carries the colour. Comparing
            // rgb() leaves out the colour model, which QColor's own equality would include.
            const QColor state =
                table->item(static_cast<int>(e), static_cast<int>(kResourceColumnCount) - 1)
                    ->background()
                    .color();
            QCOMPARE(state.rgb(), ResourcePage::StateColor(a.elements[e].state).rgb());
        }
        // Numbers in the session's conventions.
        QVERIFY(table->item(0, 3)->text().contains(QLatin1Char('#')));

        const ResourceFactTexts facts = ResourceFacts(a, locale_);
        QCOMPARE(test::Find<QLineEdit>(page_.get(), "eResDateCheck")->text(),
                 Text(facts.dateOfReading));
        QCOMPARE(test::Find<QLineEdit>(page_.get(), "eResInstalled")->text(),
                 Text(facts.installed));
        QCOMPARE(test::Find<QLineEdit>(page_.get(), "eResServiceLife")->text(),
                 QStringLiteral("10"));
        QVERIFY(test::Find<QLabel>(page_.get(), "lResourceNote")
                    ->text()
                    .contains(Text(kResourceAssumptionText)));

        // One bar per element at its used share and in its state's colour, then the lines.
        ChartWidget* chart = test::Find<ChartWidget>(page_.get(), "ChartResource");
        // The series order is fixed: the bars come first, at 0 to kResourceElementCount - 1, then
        // the 80 % line, then the 100 % line.
        QCOMPARE(chart->SeriesCount(), static_cast<int>(kResourceElementCount) + 2);
        const ChartState state = chart->State();
        for (std::size_t e = 0; e < kResourceElementCount; ++e) {
            const QVector<QPointF>& bar = state.series[e].points;
            QCOMPARE(bar.size(), 2);
            // An element without a used share still gets its bar, at height 0, so series indices
            // stay equal to element indices.
            QCOMPARE(bar[0].y(), a.elements[e].usedPercent.value_or(0));
            // The two ends lie evenly around x = e + 1. For the first element, ends at 0.7 and 1.3
            // would add up to 2.0, whatever the bar's width.
            QCOMPARE(bar[0].x() + bar[1].x(), 2.0 * static_cast<double>(e + 1));
            QCOMPARE(state.series[e].color.rgb(),
                     ResourcePage::StateColor(a.elements[e].state).rgb());
        }
        for (const auto& [index, level] : {std::pair{kResourceElementCount, 80.0},
                                           std::pair{kResourceElementCount + 1, 100.0}}) {
            for (const QPointF& point : state.series[index].points)
                QCOMPARE(point.y(), level);
        }
        QCOMPARE(state.series[kResourceElementCount + 1].color.rgb(),
                 QColor(0xc6, 0x28, 0x28).rgb());
        // The left axis must reach the 100 % line and the exhausted element's bar: a share of 250
        // needs at least 250, a share of 60 still needs 100.
        const double highest = std::max(100.0, *a.elements[1].usedPercent);
        QVERIFY(chart->Range(ChartWidget::Axis::Left).second >= highest);
        QVERIFY(state.bottomLabelsVisible);
        // The bottom axis names the elements once the chart is drawn.
        chart->show();
        // The labels appear only with drawing, so the check runs the event loop and retries
        // instead of reading them at once.
        QTRY_VERIFY(!chart->State().bottomLabels.isEmpty());
        QCOMPARE(chart->State().bottomLabels.first(), QStringLiteral("Кран"));
    }

    // The combination with a previous file narrows the statistics, not the resource.
    void aCombinationLeavesTheWholeLife() {
        const auto image = NewSampleImage({1, false});
        QVERIFY(session_->LoadBytes(image->all(), false).ok());
        QTableWidget* table = test::Find<QTableWidget>(page_.get(), "lvResource");
        const QString recorded = table->item(0, 3)->text();
        // Without this, two "unknown" texts would compare equal at the end and prove nothing.
        QVERIFY(recorded != QString::fromUtf8(kUnknownText));

        // The previous file is the same image with only its date of reading set to 1 January 2021,
        // so the counters of both files are equal.
        auto previous = std::make_unique<RecorderImage>(*image);
        WriteTimestamp(previous->page(kServicePage), kDateOfReadingOffset,
                       MakeTimestamp(1, 1, 2021, 8, 0));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("previous.bbu"));
        QVERIFY(SaveDataFile(path.toStdString(), *previous).ok());
        QVERIFY(session_->Combine(path.toStdString(), false).ok());
        // Equal counters leave no work between the two readings, hence 0. This shows that the
        // combination took effect; otherwise the unchanged cell below would mean little.
        QCOMPARE(session_->results().classification[0].characteristic, 0.0f);
        QCOMPARE(table->item(0, 3)->text(), recorded);
    }

    void emptyBeforeAReading() {
        QVERIFY(page_->table()->item(0, 0) == nullptr); // nothing before a reading
    }

  private:
    // Declared first, so it is destroyed after the session and the page that use it.
    LocaleFormat locale_{.decimalSeparator = "#"};
    std::unique_ptr<SessionModel> session_;
    std::unique_ptr<ResourcePage> page_;
};

// Supplies main with a QApplication, which widgets need. The moc include follows because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ResourcePageTest)
#include "resource_page_test.moc"
