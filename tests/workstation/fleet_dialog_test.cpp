// "Сводка по парку…": the folder through the prompt, the table filling in the background in the
// summary's order, sorting by a column, a double-click opening the recording in the main window,
// and "Сохранить" writing the table as shown. The models run under QAbstractItemModelTester.

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "analysis/fleet.h"
#include "model/data_file.h"
#include "qtui/text_conversion.h"
#include "reports/fleet_table.h"
#include "tests/qtui/support/file_contents.h"
#include "tests/qtui/support/scripted_prompt.h"
#include "tests/qtui/support/widget_lookup.h"
#include "tools/sample/sample_generator.h"
#include "workstation/command_line.h"
#include "workstation/dialogs/fleet_dialog.h"
#include "workstation/dialogs/fleet_table_model.h"
#include "workstation/main_window.h"

using namespace kovl;
using kovl::test::ReadUtf8;

namespace {

namespace fs = std::filesystem;

// Qt 6.4's QTest makes no double click of the first click a process sends, so the row is clicked
// first, as a user picks it, and then double-clicked.
void DoubleClick(QTableView* table, const QPoint& at) {
    // Mouse events for item cells go to the viewport, not to the table itself, and visualRect
    // gives its rectangles in viewport coordinates, so the point is used as it is.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

// The folder with the recordings and the expected rows are made once and only read afterwards.
// Each test builds its own dialog or window and gets a new scripted prompt, so no queued answer or
// recorded message passes from one test to the next.
class FleetDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY(home_.isValid() && park_.isValid());
        // Set before any dialog or window exists, so that per-user data and settings looked up
        // through the XDG variables land in the temporary folder and not in the account running
        // the test.
        qputenv("XDG_DATA_HOME", home_.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", home_.filePath(QStringLiteral("config")).toUtf8());
        // Four recordings in two folders and a short file that is refused.
        root_ = ToPath(park_.path());
        // Needed first: writing a file with std::ofstream does not create the folder it belongs
        // in.
        fs::create_directories(root_ / "north");
        for (std::uint32_t seed = 1; seed <= 4; ++seed) {
            const fs::path file =
                root_ / (seed <= 2 ? "" : "north") / ("crane-" + std::to_string(seed) + ".bbu");
            QVERIFY(SaveDataFile(file, *NewSampleImage({seed, false})).ok());
            // The second member is the name relative to the chosen folder, the form the table
            // shows: seed 1 gives "crane-1.bbu", seed 3 gives "north/crane-3.bbu".
            inputs_.push_back({file, file.lexically_relative(root_).string()});
        }
        // 700 zero bytes. This input must give a row with an error that sorts last, because later
        // tests take expected_.back() for the refused file and dereference its error.
        std::ofstream(root_ / "north/short.bbu", std::ios::binary) << std::string(700, '\0');
        inputs_.push_back({root_ / "north/short.bbu", "north/short.bbu"});
        for (const FleetInput& input : inputs_)
            expected_.push_back(ReadFleetRow(input));
        // inputs_ stays in the order of writing, while expected_ is in the order the dialog has to
        // show with no column chosen.
        SortFleetRows(expected_);
    }

    void init() { prompt_ = std::make_unique<test::ScriptedPrompt>(); }
    void cleanup() { prompt_.reset(); }

    void fillsInTheSummarysOrder() {
        FleetDialog dialog(locale_);
        // Both testers are attached before Start, so they check the model and the proxy at each
        // insertion and not just in the final state. A broken model contract is reported as an
        // ordinary test failure.
        QAbstractItemModelTester modelTester(
            dialog.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester proxyTester(
            dialog.proxy(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // A spy records only what is emitted after its creation, so both have to exist before
        // Start.
        QSignalSpy inserted(dialog.model(), &QAbstractItemModel::rowsInserted);
        QSignalSpy finished(&dialog, &FleetDialog::finished);
        dialog.show();
        dialog.Start(park_.path());
        // wait runs the event loop, which lets the results from the background reach the model; it
        // gives up after 60 seconds.
        QVERIFY(finished.wait(60000));
        QVERIFY(!dialog.running());
        // Row by row as the files were read, not one blanket reset.
        QCOMPARE(inserted.size(), static_cast<int>(inputs_.size()));

        const auto& rows = dialog.model()->rows();
        // The sizes are compared first because a failed QCOMPARE leaves the test, which keeps
        // expected_[i] in range in the loop below.
        QCOMPARE(rows.size(), expected_.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows[i].file, expected_[i].file);
            QCOMPARE(rows[i].craneYearsLeft, expected_[i].craneYearsLeft);
            QCOMPARE(rows[i].error, expected_[i].error);
        }
        QCOMPARE(rows.back().file, std::string("north/short.bbu"));
        // The cells are the summary's texts in the window's conventions.
        const auto cells = FleetCellTexts(rows.front(), locale_);
        // Read through the proxy, as the view does, so the text of each column is checked after
        // the mapping from proxy to model.
        for (int c = 0; c < FleetTableModel::kColumnCount; ++c)
            QCOMPARE(dialog.proxy()->index(0, c).data().toString(),
                     QString::fromStdString(cells[static_cast<std::size_t>(c)]));
        // '#' is the decimal separator set in locale_, so finding it shows that this column was
        // formatted with the dialog's locale: 3.5 would read 3#5.
        QVERIFY(dialog.proxy()->index(0, 11).data().toString().contains(QLatin1Char('#')));
        // The refused file counts among the 5 files handled but not among the 4 read.
        QCOMPARE(test::Find<QLabel>(&dialog, "lFleetProgress")->text(),
                 QStringLiteral("5 из 5 файлов, прочитано 4"));
        QVERIFY(test::Find<QPushButton>(&dialog, "bbFleetSave")->isEnabled());
    }

    void sortsByAColumn() {
        FleetDialog dialog(locale_);
        QAbstractItemModelTester proxyTester(
            dialog.proxy(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        Fill(dialog);
        QHeaderView* header = dialog.table()->horizontalHeader();
        // Cycles, as numbers: descending from the highest.
        header->setSortIndicator(6, Qt::DescendingOrder);
        QList<double> cycles;
        for (int r = 0; r < dialog.proxy()->rowCount(); ++r)
            cycles << dialog.proxy()->index(r, 6).data(FleetTableModel::SortRole).toDouble();
        // Going through the list backwards turns "descending" into the ascending order is_sorted
        // expects: 12000, 9500, 0 is seen as 0, 9500, 12000.
        QVERIFY(std::is_sorted(cycles.rbegin(), cycles.rend()));
        QVERIFY(cycles.first() > 9999); // 5 digits would come after "9..." as text
        // The refused file has no number: it comes after every one.
        header->setSortIndicator(6, Qt::AscendingOrder);
        // Row 4 is the last of five. A missing number treated as very small would put this file in
        // row 0 here; one treated as very large would put it first in the descending order above,
        // where first() has to exceed 9999.
        QCOMPARE(dialog.proxy()->index(4, 0).data().toString(), QStringLiteral("north/short.bbu"));
        // Column 0 sorts by relative name, so the folder takes part: "crane-2.bbu" comes before
        // "north/crane-3.bbu" because c is before n.
        header->setSortIndicator(0, Qt::AscendingOrder);
        QStringList files;
        for (int r = 0; r < dialog.proxy()->rowCount(); ++r)
            files << dialog.proxy()->index(r, 0).data().toString();
        QCOMPARE(files, (QStringList{QStringLiteral("crane-1.bbu"), QStringLiteral("crane-2.bbu"),
                                     QStringLiteral("north/crane-3.bbu"),
                                     QStringLiteral("north/crane-4.bbu"),
                                     QStringLiteral("north/short.bbu")}));
    }

    void doubleClickOpensARecording() {
        FleetDialog dialog(locale_);
        Fill(dialog);
        QSignalSpy opened(&dialog, &FleetDialog::openRequested);
        QTableView* table = dialog.table();

        // Column 2 is clicked, not the file name, to show that a double-click elsewhere in the row
        // opens the recording too.
        const QRect first = table->visualRect(dialog.proxy()->index(0, 2));
        DoubleClick(table, first.center());
        // Exactly one request: the single click that DoubleClick sends first must only select the
        // row. If it opened the file as well, there would be two.
        QCOMPARE(opened.size(), 1);
        // The request carries the full path, not the relative name in the table.
        QCOMPARE(ToPath(opened.first().first().toString()), expected_.front().path);
        // From the keyboard: Enter on the current row.
        table->setFocus();
        // Enter acts on the current row, so the row is set explicitly. Row 1 differs from the one
        // just clicked, so a repeated request for row 0 would be noticed.
        table->setCurrentIndex(dialog.proxy()->index(1, 0));
        QTest::keyClick(table, Qt::Key_Return);
        QCOMPARE(opened.size(), 2);
        QCOMPARE(ToPath(opened.last().first().toString()), expected_[1].path);
        // A refused file is not opened: its message is shown.
        const QRect refused = table->visualRect(dialog.proxy()->index(4, 0));
        DoubleClick(table, refused.center());
        QCOMPARE(opened.size(), 2);
        // Comparing the whole list also shows that the two successful openings brought up no
        // message and that the refusal is reported once.
        QCOMPARE(prompt_->messages, QStringList{QString::fromStdString(*expected_.back().error)});
    }

    void saveWritesTheTableAsShown() {
        FleetDialog dialog(locale_);
        Fill(dialog);
        QTemporaryDir out;
        const QString csv = out.filePath(QStringLiteral("park.csv"));
        // Each save uses up one queued name. The name's extension selects the format: park.csv is
        // compared with FleetCsv, park.html below with FleetHtml.
        prompt_->saveFiles.push_back(csv);
        test::Find<QPushButton>(&dialog, "bbFleetSave")->click();
        QCOMPARE(prompt_->saveTitles, QStringList{QStringLiteral("Сохранение сводки по парку")});
        // No column has been chosen yet, so the file must follow the summary's order, which is
        // that of expected_.
        QCOMPARE(ReadUtf8(csv), QString::fromStdString(FleetCsv(expected_)));

        dialog.table()->horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
        // The same rows sorted independently of the dialog. The relative names are all different,
        // so descending order by name has one possible result, and the HTML must match it line for
        // line.
        std::vector<FleetRow> byName = expected_;
        std::sort(byName.begin(), byName.end(),
                  [](const FleetRow& a, const FleetRow& b) { return a.file > b.file; });
        const QString html = out.filePath(QStringLiteral("park.html"));
        prompt_->saveFiles.push_back(html);
        test::Find<QPushButton>(&dialog, "bbFleetSave")->click();
        QCOMPARE(ReadUtf8(html), QString::fromStdString(FleetHtml(byName)));
        QVERIFY(prompt_->messages.isEmpty());

        // Cancelled: nothing written.
        test::Find<QPushButton>(&dialog, "bbFleetSave")->click();
        // With no name left in the queue the prompt answers as if cancelled, so the folder still
        // holds just park.csv and park.html.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files).size(), 2);
    }

    void anotherFolderReplacesTheRun() {
        FleetDialog dialog(locale_);
        QSignalSpy finished(&dialog, &FleetDialog::finished);
        dialog.Start(park_.path());
        // Started while the first run may still be going. The new folder must take over
        // completely, with no rows of the first run left in the model or added later.
        dialog.Start(park_.filePath(QStringLiteral("north")));
        QVERIFY(finished.wait(60000));
        QTRY_VERIFY(!dialog.running());
        // "north" holds crane-3, crane-4 and short.bbu. Rows left over from the whole folder would
        // raise the count or fail the parent folder check below.
        QCOMPARE(dialog.model()->rows().size(), std::size_t{3});
        for (const FleetRow& row : dialog.model()->rows())
            QVERIFY(row.path.parent_path() == root_ / "north");
        // Checked once nothing is running any more: the replaced run must end without a finished
        // signal of its own.
        QCOMPARE(finished.size(), 1);
    }

    void theFolderComesThroughThePrompt() {
        FleetDialog dialog(locale_);
        dialog.SetStartFolder(home_.path());
        QVERIFY(!dialog.ChooseFolder()); // cancelled
        QCOMPARE(prompt_->folderTitles.size(), 1);
        // The start folder is only a suggestion for the prompt; after a cancel it must not have
        // become the dialog's folder.
        QVERIFY(dialog.folder().isEmpty());
        prompt_->folders.push_back(park_.filePath(QStringLiteral("north")));
        // ChooseFolder starts the run itself once it has an answer, so the spy is created before
        // the call.
        QSignalSpy finished(&dialog, &FleetDialog::finished);
        QVERIFY(dialog.ChooseFolder());
        QVERIFY(finished.wait(60000));
        QCOMPARE(dialog.folder(), park_.filePath(QStringLiteral("north")));
        QCOMPARE(dialog.model()->rows().size(), std::size_t{3});
    }

    // From the main window: the arrow menu of "Открыть", the dialog, and the recording opened.
    void theMainWindowOpensTheChosenRecording() {
        QTemporaryDir program;
        MainWindow window(CommandLine{}, ToPath(program.filePath(QStringLiteral("KOVL"))));
        window.show();
        QTRY_VERIFY(window.StartUpFinished());
        auto* open = test::Find<QAction>(&window, "GetFromFile");
        QMenu* menu = open->menu();
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), QStringLiteral("PopMenuOpen"));
        auto* summary = test::Find<QAction>(&window, "FleetSummary");
        QCOMPARE(menu->actions(), QList<QAction*>{summary});
        QCOMPARE(summary->text(), QStringLiteral("Сводка по парку…"));
        QVERIFY(!summary->shortcut().isEmpty());
        auto* bar = test::Find<QToolBar>(&window, "ToolBar1");
        // In this mode the arrow is a separate part of the button, so a click on the button itself
        // still triggers "Открыть" and does not open the menu.
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(open));
        QVERIFY(button);
        QCOMPARE(button->popupMode(), QToolButton::MenuButtonPopup);

        // The folder is queued before the trigger because the action asks for it at once.
        prompt_->folders.push_back(park_.path());
        summary->trigger();
        auto* dialog = window.findChild<FleetDialog*>();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        // Both conditions are needed: a dialog whose run has not begun is not running either, and
        // its model is still empty.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->running() && dialog->model()->rows().size() == 5, 60000);
        // No column has been sorted, so row 1 of the model and row 1 of the proxy are the same
        // recording.
        const FleetRow& wanted = dialog->model()->row(1);
        const QRect rect = dialog->table()->visualRect(dialog->proxy()->index(1, 0));
        DoubleClick(dialog->table(), rect.center());
        QVERIFY(window.dataValid());
        // Serial number and reading date together show that the window loaded the chosen recording
        // and not just some valid one.
        QCOMPARE(window.results().eRegNum, wanted.recorderSerial);
        QCOMPARE(window.results().eDateCheck, wanted.dateOfReading);

        // The resource page sits among the statistics sub-pages.
        auto* tabs = test::Find<QTabWidget>(&window, "StatisticsTabs");
        QStringList texts;
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
        QVERIFY(texts.contains(QStringLiteral("Остаточный ресурс")));
    }

  private:
    // Shows the dialog at a size with room for the five rows and waits until it is exposed,
    // because the tests that click rely on visualRect giving laid-out positions. Returns with the
    // run finished and one row per input.
    void Fill(FleetDialog& dialog) {
        QSignalSpy finished(&dialog, &FleetDialog::finished);
        dialog.resize(1200, 500);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.Start(park_.path());
        QVERIFY(finished.wait(60000));
        QCOMPARE(dialog.model()->rows().size(), inputs_.size());
    }

    // '#' is not a usual decimal separator, so text formatted with some other locale cannot pass
    // by chance.
    LocaleFormat locale_{.decimalSeparator = "#"};
    QTemporaryDir home_;
    QTemporaryDir park_;
    fs::path root_;
    std::vector<FleetInput> inputs_;
    std::vector<FleetRow> expected_;
    std::unique_ptr<test::ScriptedPrompt> prompt_;
};

QTEST_MAIN(FleetDialogTest)
#include "fleet_dialog_test.moc"
