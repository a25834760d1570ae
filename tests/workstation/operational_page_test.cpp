// The page of the last cycles and stops and the operation viewer, driven through the real lists
// and controls; the viewer is handed to the test instead of running modally.

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include "analysis/decode_pipeline.h"
#include "model/Structu.h"
#include "model/identification_page.h"
#include "model/operation_log.h"
#include "model/statistics_header.h"
#include "qtui/chart_widget.h"
#include "tests/qtui/support/chart_texts.h"
#include "tests/qtui/support/scripted_prompt.h"
#include "tests/qtui/support/widget_lookup.h"
#include "tools/sample/sample_generator.h"
#include "workstation/dialogs/operation_viewer.h"
#include "workstation/pages/list_columns.h"
#include "workstation/pages/operational_page.h"
#include "workstation/session_model.h"

using namespace kovl;

namespace {

// Row captions of the generated sample, a number followed by date and time. The viewer finds an
// operation by this text, so both must match what GenerateSampleImage({1, false}) yields; a change
// in the generator means changing them here.
const QString kNewestCycle = QStringLiteral("11065 / 12.01.2023 08:39");
const QString kWrappedOperation = QStringLiteral("10976 / 28.12.2022 15:02");

// The point is in viewport coordinates, so clicks have to go to list->viewport(), not to the list.
// The row must be scrolled into view first, or the point lies outside the viewport.
QPoint RowCentre(QTableView* list, int row) {
    return list->visualRect(list->model()->index(row, 1)).center();
}

using test::Find;
using test::Radio;

} // namespace

// Each test sets a runner that receives the viewer in place of a modal run. Checks inside a runner
// count for nothing if it is not called, which is why the runners increment shown_ and the tests
// compare it afterwards.
class OperationalPageTest : public QObject {
    Q_OBJECT

  private slots:
    // The image is generated once and reloaded into a new session for each test, so changes a test
    // makes to the results do not reach the next one.
    void initTestCase() { image_ = GenerateSampleImage({1, false}); }

    // Runs before each test. The session is loaded before the page is built on it, and the lists
    // must not be empty because the tests go straight to their first rows. The window has to be
    // exposed before clicks and row rectangles mean anything.
    void init() {
        session_ = std::make_unique<SessionModel>(LocaleFormat{});
        QVERIFY(session_->LoadBytes(image_.all(), false).ok());
        QVERIFY(results().valid);
        QVERIFY(!results().lvLast.empty());
        QVERIFY(!results().lvStop.empty());
        shown_ = 0;
        prompt_ = std::make_unique<test::ScriptedPrompt>();
        page_ = std::make_unique<OperationalPage>(*session_);
        page_->Refresh();
        page_->resize(1000, 700);
        page_->show();
        QVERIFY(QTest::qWaitForWindowExposed(page_.get()));
        last_ = Find<QTableView>(page_.get(), "lvLast");
        stop_ = Find<QTableView>(page_.get(), "lvStop");
        QVERIFY(last_ && stop_);
    }

    // The page was built on the session and follows its readings, so it goes first and the session
    // last. After this last_ and stop_ point to deleted lists until init() looks them up again.
    void cleanup() {
        page_.reset();
        prompt_.reset();
        session_.reset();
    }

    void listsShowTheRowsOfTheResults() {
        // The testers listen to the models' signals and fail the running test when a change breaks
        // the item model rules, for example rows that change without being announced. They have to
        // exist before the Refresh() below to see it.
        QAbstractItemModelTester lastTester(last_->model(),
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester stopTester(stop_->model(),
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
        page_->Refresh(); // the testers watch a full rebuild as well

        QCOMPARE(page_->SubPages()->tabText(0), QStringLiteral("Последние циклы "));
        QAbstractItemModel* model = last_->model();
        QCOMPARE(model->rowCount(), static_cast<int>(results().lvLast.size()));
        QCOMPARE(stop_->model()->rowCount(), static_cast<int>(results().lvStop.size()));
        QCOMPARE(model->columnCount(), 11);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Дата и время"));
        QCOMPARE(model->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Кран"));
        QCOMPARE(model->headerData(10, Qt::Horizontal).toString(), QStringLiteral("Состояние"));

        QCOMPARE(model->index(0, 0).data().toString(), kNewestCycle);
        QVERIFY(model->index(0, 0).data(HasOperationRole).toBool());
        QVERIFY(model->index(0, 0).data(Qt::DecorationRole).canConvert<QIcon>());
        // Column 0 holds the caption and the cells start at column 1, so column 5 shows cells[4]
        // and column 10 shows cells[9].
        const OperationalRow& row = results().lvLast[3];
        QCOMPARE(model->index(3, 5).data().toString(), QString::fromStdString(row.cells[4]));
        QCOMPARE(model->index(3, 10).data().toString(), QString::fromStdString(row.cells[9]));
        QCOMPARE(model->index(3, 0).data(HasOperationRole).toBool(), row.hasOperation);

        // Fixed row heights: the first and the last row are compared to show that no row is sized
        // by its contents.
        QCOMPARE(last_->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        QCOMPARE(last_->rowHeight(0), last_->rowHeight(model->rowCount() - 1));
    }

    void listsFollowTheReadingsOfTheSession() {
        QAbstractItemModelTester tester(last_->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QString newestBefore = last_->model()->index(0, 0).data().toString();
        // A different seed gives a reading whose newest cycle has another caption; with the same
        // one the test could not tell an updated list from a stale one.
        const RecorderImage other = GenerateSampleImage({3, false});
        QVERIFY(session_->LoadBytes(other.all(), false).ok()); // no Refresh() by hand
        QCOMPARE(last_->model()->rowCount(), static_cast<int>(results().lvLast.size()));
        QCOMPARE(stop_->model()->rowCount(), static_cast<int>(results().lvStop.size()));
        const QString newest = last_->model()->index(0, 0).data().toString();
        // results() is asked again here, so the list is compared with the new reading and not with
        // rows kept from the old one.
        QCOMPARE(newest, QString::fromStdString(results().lvLast[0].caption));
        QVERIFY(newest != newestBefore);
    }

    void clickOnAMarkedRowOpensTheViewer() {
        std::optional<OperationView> seen;
        page_->SetViewerRunner([&](OperationViewer& viewer) {
            ++shown_;
            // The view is copied out because the title is checked after the runner has returned.
            // An empty optional would mean that the viewer never came.
            seen = viewer.View();
            QCOMPARE(viewer.objectName(), QStringLiteral("TfOper"));
            QCOMPARE(viewer.windowTitle(), QStringLiteral("Оперативная информация"));
            ChartWidget* chart = Find<ChartWidget>(&viewer, "Chart");
            QVERIFY(chart);
            QCOMPARE(chart->SeriesCount(), 17);
            QCOMPARE(chart->State().series[15].title, QStringLiteral("Анемометр"));
            QCOMPARE(Find<QListWidget>(&viewer, "clbShow")->item(15)->text(),
                     QStringLiteral("Анемотр"));
            QCOMPARE(chart->State().title, QString::fromStdString(viewer.View().title));
        });
        QTest::mouseClick(last_->viewport(), Qt::LeftButton, {}, RowCentre(last_, 0));
        QCOMPARE(shown_, 1);
        QVERIFY(seen && seen->found);
        // The mode number expected in the title is decoded from the raw ring record behind the
        // row, independently of the text the viewer built.
        const RingRecord newest =
            DecodeRingRecord(RingSlot(image_, Ring::Cycles, results().lvLast[0].slot));
        // The title is compared from both ends, which leaves the duration between them unchecked.
        QVERIFY(QString::fromStdString(seen->title)
                    .startsWith(QStringLiteral("Метка времени: ") + kNewestCycle +
                                QStringLiteral("    Длительность: ")));
        QVERIFY(QString::fromStdString(seen->title)
                    .endsWith(QStringLiteral("       Режим №") +
                              QString::number(RecordModeNumber(newest))));
        QVERIFY(prompt_->messages.isEmpty());
    }

    void enterOnTheSelectedRowOpensTheViewer() {
        page_->SetViewerRunner([&](OperationViewer&) { ++shown_; });
        last_->setFocus();
        last_->selectRow(0);
        QTest::keyClick(last_, Qt::Key_Return);
        QCOMPARE(shown_, 1);
        // clearSelection() leaves the current index where it was, so this shows that the key
        // follows the selection and not merely the current row. Return and Enter are separate key
        // codes, the second being the one on the keypad.
        last_->clearSelection();
        QTest::keyClick(last_, Qt::Key_Enter);
        QCOMPARE(shown_, 1); // nothing selected
    }

    void unmarkedRowOrInvalidDataOpensNothing() {
        page_->SetViewerRunner([&](OperationViewer&) { ++shown_; });
        int unmarked = -1;
        // Looks for the first row that has a caption but no operation; a row without a caption
        // would open nothing for another reason. If there is none, unmarked stays -1 and the check
        // below fails.
        for (std::size_t i = 0; i < results().lvLast.size() && unmarked < 0; ++i)
            if (!results().lvLast[i].hasOperation && !results().lvLast[i].caption.empty())
                unmarked = static_cast<int>(i);
        QVERIFY(unmarked >= 0);
        last_->scrollTo(last_->model()->index(unmarked, 0));
        QTest::mouseClick(last_->viewport(), Qt::LeftButton, {}, RowCentre(last_, unmarked));
        QCOMPARE(shown_, 0);

        // Clears the flag in the session's own results, with the rows left in place. Both ways in,
        // the click and the direct call, then have to refuse a row that does have an operation.
        results().valid = false;
        last_->scrollToTop();
        QTest::mouseClick(last_->viewport(), Qt::LeftButton, {}, RowCentre(last_, 0));
        page_->OpenViewerFor(results().lvLast[0].caption, true);
        QCOMPARE(shown_, 0);
        results().valid = true;
        page_->OpenViewerFor(results().lvLast[0].caption, true);
        QCOMPARE(shown_, 1); // the same row opens with valid data
    }

    void operationAcrossTheEndOfTheLogIsContinuous() {
        // Where the operation lies in the log, and how many samples it plots.
        const ConstBytes log = OperationLog(image_);
        // The log is a ring, and the header's pointer gives the position from which the search for
        // the operation's time stamp is made.
        const StatisticsHeader header = DecodeStatisticsHeader(image_.page(kStatisticsPage));
        int lastMode = 0;
        const auto target = FindViewerTarget(image_, kWrappedOperation.toStdString(), lastMode);
        QVERIFY(target);
        const auto first =
            FindOperationLiteral(log, OperationLogPosition(header.logPointer), target->stamp);
        QVERIFY(first);
        // Some samples are flagged as not plotted, so the points on the chart are counted without
        // them.
        qsizetype plotted = 0;
        const std::vector<OperationSample> samples = ReadOperationSamples(log, *first);
        for (const OperationSample& sample : samples)
            plotted += sample.notPlotted ? 0 : 1;
        // The start offset plus the length in bytes goes past the end of the log, so reading has
        // to go on from its beginning. Without this check the test could pass on an operation that
        // does not wrap.
        QVERIFY(*first + samples.size() * kOperationSampleSize > log.size()); // it does wrap
        QVERIFY(plotted > 1);

        page_->SetViewerRunner([&](OperationViewer& viewer) {
            ++shown_;
            for (int s = 0; s < 4; ++s) {
                // Point i has to lie at x = i in each of the first four series, so a gap, a jump
                // or a doubled sample where the log wraps would show.
                const QVector<QPointF> points = viewer.Chart()->State().series[s].points;
                QCOMPARE(points.size(), plotted);
                for (qsizetype i = 0; i < points.size(); ++i)
                    QCOMPARE(points[i].x(), static_cast<double>(i));
            }
        });
        page_->OpenViewerFor(kWrappedOperation.toStdString(), true);
        QCOMPARE(shown_, 1);
    }

    void pointLabelsCountSecondsAndMinutes() {
        page_->SetViewerRunner([&](OperationViewer& viewer) {
            ++shown_;
            const std::vector<ChartPoint>& points = viewer.View().series[0].points;
            QVERIFY(points.size() > 120);
            // A point stands for one second. Point 75 is 1 min 15 s and shows just the seconds
            // past the minute, 15; point 120 is a full minute and shows the minutes.
            QCOMPARE(QString::fromStdString(points[75].label), QStringLiteral("15"));
            QCOMPARE(QString::fromStdString(points[120].label), QStringLiteral("2мин"));
        });
        page_->OpenViewerFor(kNewestCycle.toStdString(), true);
        QCOMPARE(shown_, 1);
    }

    void allOffHidesEverySeries() {
        page_->SetViewerRunner([&](OperationViewer& viewer) {
            ++shown_;
            ChartWidget* chart = viewer.Chart();
            QListWidget* checks = Find<QListWidget>(&viewer, "clbShow");
            const std::vector<bool> checked = CheckedSeries(viewer.View());
            int anyShown = 0;
            for (int s = 0; s < 17; ++s) {
                QCOMPARE(chart->State().series[s].visible,
                         static_cast<bool>(checked[static_cast<std::size_t>(s)]));
                anyShown += chart->State().series[s].visible ? 1 : 0;
            }
            // Without at least one visible series at the start, the button would have nothing to
            // hide and the loop below would pass anyway.
            QVERIFY(anyShown > 0);
            QTest::mouseClick(Find<QPushButton>(&viewer, "bbAllOff"), Qt::LeftButton);
            for (int s = 0; s < 17; ++s) {
                QVERIFY(!chart->State().series[s].visible);
                QCOMPARE(checks->item(s)->checkState(), Qt::Unchecked);
            }
            QVERIFY(!chart->State().leftTitleVisible);
            // With no series left to set the scale, the left axis falls back to a maximum of 13.
            QCOMPARE(chart->Range(ChartWidget::Axis::Left).second, 13.0);

            // One entry back on by keyboard: its series shows and the axis follows it.
            checks->setFocus();
            checks->setCurrentRow(0);
            QTest::keyClick(checks, Qt::Key_Space);
            QVERIFY(chart->State().series[0].visible);
            QVERIFY(chart->State().leftTitleVisible);
            // The expected maximum is worked out for the state after the key press: entry 0 on and
            // the other sixteen off.
            std::vector<bool> shown(17, false);
            shown[0] = true;
            QCOMPARE(chart->Range(ChartWidget::Axis::Left).second,
                     LeftAxisMaximumAfterChange(viewer.View(), shown));
        });
        page_->OpenViewerFor(kNewestCycle.toStdString(), true);
        QCOMPARE(shown_, 1);
    }

    // All seventeen entries of " Отображать " in view without scrolling, and the window fits a
    // 1366x768 screen with its frame and the taskbar.
    void theCheckListShowsEveryEntry() {
        page_->SetViewerRunner([&](OperationViewer& viewer) {
            ++shown_;
            viewer.show();
            QVERIFY(QTest::qWaitForWindowExposed(&viewer));
            QListWidget* checks = Find<QListWidget>(&viewer, "clbShow");
            QCOMPARE(checks->count(), 17);
            // Item rectangles are in viewport coordinates, and contains() wants the whole
            // rectangle inside, so an entry cut off at the edge fails too.
            const QRect inView = checks->viewport()->rect();
            for (int row = 0; row < checks->count(); ++row)
                QVERIFY2(inView.contains(checks->visualItemRect(checks->item(row))),
                         qPrintable(checks->item(row)->text()));
            // 700 leaves 68 of the 768 pixels of height for the frame and the taskbar.
            QVERIFY(viewer.height() <= 700);
            QVERIFY(viewer.width() <= 1366);
        });
        page_->OpenViewerFor(kNewestCycle.toStdString(), true);
        QCOMPARE(shown_, 1);
    }

    // What the operator reads under the chart: every second of the 20-second page, whole and
    // in order; on the minute page as many whole labels as fit, never shortened ones.
    void bottomAxisReadsOneToTwentyOnTheTwentySecondPage() {
        page_->SetViewerRunner([&](OperationViewer& viewer) {
            ++shown_;
            // How many labels fit depends on the width, so the size is set here and not left to
            // the viewer's default.
            viewer.resize(1100, 700);
            QVERIFY(QTest::qWaitForWindowExposed(&viewer));
            ChartWidget* chart = viewer.Chart();
            Radio(&viewer, "rgPage", QStringLiteral("20 секунд"))->click();
            // Gives the event loop time to lay out and paint the chart, so that the texts are read
            // for the page just chosen.
            QTest::qWait(50);
            QStringList seconds;
            for (int n = 1; n <= 20; ++n)
                seconds << QString::number(n);
            QCOMPARE(test::BottomAxisTexts(*chart), seconds);

            Radio(&viewer, "rgPage", QStringLiteral("1 минута"))->click();
            QTest::qWait(50);
            const QStringList minute = test::BottomAxisTexts(*chart);
            QVERIFY2(minute.size() >= 6, qPrintable(minute.join(u'|')));
            QCOMPARE(minute.back(), QStringLiteral("1мин"));
            // A shortened label could end in three dots or in the single ellipsis character, so
            // both are looked for.
            for (const QString& label : minute)
                QVERIFY2(!label.contains(QStringLiteral("...")) && !label.contains(QChar(0x2026)),
                         qPrintable(minute.join(u'|')));
            // What is painted and what the chart reports as its labels must be the same list.
            QCOMPARE(minute, chart->State().bottomLabels);
        });
        page_->OpenViewerFor(kNewestCycle.toStdString(), true);
        QCOMPARE(shown_, 1);
    }

    void pageOfTwentySecondsShowsPointLabels() {
        page_->SetViewerRunner([&](OperationViewer& viewer) {
            ++shown_;
            ChartWidget* chart = viewer.Chart();
            // The points lie at x = 0, 1, 2 and so on, so the last index is also the right end of
            // the axis when the whole operation is shown.
            const double last = static_cast<double>(viewer.View().series[0].points.size() - 1);
            QCOMPARE(chart->Range(ChartWidget::Axis::Bottom).first, 0.0);
            QCOMPARE(chart->Range(ChartWidget::Axis::Bottom).second, last);
            QVERIFY(!chart->State().series[0].pointLabels);
            QVERIFY(!chart->State().bottomLabelsVisible);

            QRadioButton* twenty = Radio(&viewer, "rgPage", QStringLiteral("20 секунд"));
            // The click goes to the left end of the button at half its height, on the indicator;
            // the middle of a wide radio button may lie beyond its text, where a click does
            // nothing.
            QTest::mouseClick(twenty, Qt::LeftButton, {}, QPoint(8, twenty->height() / 2));
            const auto [from, to] = chart->Range(ChartWidget::Axis::Bottom);
            // Twenty seconds from the start of the operation: the points 0 to 20.
            QCOMPARE(from, 0.0);
            QCOMPARE(to - from, 20.0);
            for (int s = 0; s < 4; ++s)
                QVERIFY(chart->State().series[s].pointLabels);
            QVERIFY(chart->State().bottomLabelsVisible);

            // The next item by keyboard, as the operator moves within the group.
            QApplication::setActiveWindow(&viewer);
            twenty->setFocus();
            QTest::keyClick(twenty, Qt::Key_Down);
            QVERIFY(Radio(&viewer, "rgPage", QStringLiteral("1 минута"))->isChecked());
            QCOMPARE(chart->Range(ChartWidget::Axis::Bottom).second -
                         chart->Range(ChartWidget::Axis::Bottom).first,
                     60.0);
            // The two kinds of label have different limits: 20 seconds show both, a minute keeps
            // the bottom labels without the point labels, and the whole operation shows neither.
            QVERIFY(!chart->State().series[0].pointLabels);
            QVERIFY(chart->State().bottomLabelsVisible);
            QCOMPARE(chart->Range(ChartWidget::Axis::Left).second,
                     LeftAxisMaximumAfterChange(viewer.View(), CheckedSeries(viewer.View())));

            // A zoom to a few seconds brings the point labels back; its undo takes them away.
            QTest::mouseClick(Radio(&viewer, "rgPage", QStringLiteral("Цикл")), Qt::LeftButton, {},
                              QPoint(8, twenty->height() / 2));
            QVERIFY(!chart->State().series[0].pointLabels);
            // Ten seconds, from 30 to 40, are short enough for both kinds of label. The undo
            // returns to the whole operation, where both are off.
            chart->ZoomBottom(30, 40);
            QVERIFY(chart->State().series[0].pointLabels);
            QVERIFY(chart->State().bottomLabelsVisible);
            chart->UndoZoom();
            QVERIFY(!chart->State().series[0].pointLabels);
            QVERIFY(!chart->State().bottomLabelsVisible);
        });
        page_->OpenViewerFor(kNewestCycle.toStdString(), true);
        QCOMPARE(shown_, 1);
    }

    void escapeClosesAndClearsTheChart() {
        page_->SetViewerRunner([&](OperationViewer& viewer) {
            ++shown_;
            QVERIFY(viewer.isVisible());
            QVERIFY(viewer.Chart()->SeriesCount() > 0);
            // The viewer still exists inside the runner after it has closed, so the emptied chart
            // can be examined here.
            QTest::keyClick(&viewer, Qt::Key_Escape);
            QVERIFY(!viewer.isVisible());
            QCOMPARE(viewer.Chart()->SeriesCount(), 0);
        });
        page_->OpenViewerFor(kNewestCycle.toStdString(), true);
        QCOMPARE(shown_, 1);
    }

    void saveAsksForABitmapName() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("chart.bmp"));
        // Queued before the viewer opens; the save button takes its file name from this list.
        prompt_->saveFiles.push_back(path);
        page_->SetViewerRunner([&](OperationViewer& viewer) {
            ++shown_;
            QPushButton* save = Find<QPushButton>(&viewer, "bbSave");
            QCOMPARE(save->toolTip(), QStringLiteral("Сохранить в виде графического файла"));
            QTest::mouseClick(save, Qt::LeftButton);
            QTest::mouseClick(Find<QPushButton>(&viewer, "bbPrint"), Qt::LeftButton);
        });
        page_->OpenViewerFor(kNewestCycle.toStdString(), true);
        QCOMPARE(shown_, 1);
        QCOMPARE(prompt_->saveTitles, QStringList{QStringLiteral("Сохранение графика")});
        // size() is 0 for a file that does not exist, so this covers both a missing and an empty
        // picture.
        QVERIFY(QFileInfo(path).size() > 0);
        QCOMPARE(prompt_->printerRequests, 1); // declined: nothing printed
    }

    // A picture or a print that does not come about is said, as the statistics page says it.
    void aFailedSaveOrPrintIsSaid() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // The subfolder "missing" is never created, so a file cannot be opened under this path.
        // The PDF below goes to the same place, which makes printing fail without a real printer.
        const QString unwritable = folder.filePath(QStringLiteral("missing/chart.bmp"));
        prompt_->saveFiles.push_back(unwritable);
        prompt_->printerAnswer = true;
        prompt_->preparePrinter = [&folder](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(folder.filePath(QStringLiteral("missing/chart.pdf")));
        };
        page_->SetViewerRunner([&](OperationViewer& viewer) {
            ++shown_;
            QTest::mouseClick(Find<QPushButton>(&viewer, "bbSave"), Qt::LeftButton);
            QTest::mouseClick(Find<QPushButton>(&viewer, "bbPrint"), Qt::LeftButton);
        });
        page_->OpenViewerFor(kNewestCycle.toStdString(), true);
        QCOMPARE(shown_, 1);
        // The messages come in the order of the clicks, the save first and then the print, and
        // both carry the warning icon.
        QCOMPARE(prompt_->messages,
                 (QStringList{QStringLiteral("Не удалось сохранить график в файл ") + unwritable,
                              QStringLiteral("Не удалось напечатать график.")}));
        QCOMPARE(prompt_->messageIcons, QList<Prompt::Icon>(2, Prompt::Icon::Warning));
        QVERIFY(!QFileInfo::exists(unwritable));
    }

    void operationNotInTheLogShowsTheMessageAndAnEmptyChart() {
        OperationView view;
        view.message = "Записей с меткой времени <1> в оперативной памяти не найдено!";
        // The viewer is built here directly, from a view that has a message and no samples. It is
        // a local with the page as parent, so it is destroyed at the end of the test, before
        // cleanup() deletes the page.
        OperationViewer viewer(view, page_.get());
        QVERIFY(prompt_->messages.isEmpty());
        // The message belongs to showing the window: the constructor must stay silent, as checked
        // just above.
        viewer.show();
        QCOMPARE(prompt_->messages, QStringList{QString::fromStdString(view.message)});
        for (int s = 0; s < viewer.Chart()->SeriesCount(); ++s)
            QVERIFY(viewer.Chart()->State().series[s].points.isEmpty());
    }

  private:
    // A reference to the session's own results, fetched anew at each call. Tests can therefore
    // change the valid flag through it and see the rows of the latest reading.
    Results& results() { return session_->results(); }

    RecorderImage image_;
    std::unique_ptr<SessionModel> session_;
    // How often the viewer was opened in the current test; init() sets it back to 0.
    int shown_ = 0;
    std::unique_ptr<test::ScriptedPrompt> prompt_;
    // Declared after the session and the prompt, so that it is destroyed before them even without
    // cleanup().
    std::unique_ptr<OperationalPage> page_;
    // Both lists belong to the page and are looked up again in init().
    QTableView* last_ = nullptr;
    QTableView* stop_ = nullptr;
};

QTEST_MAIN(OperationalPageTest)
#include "operational_page_test.moc"
