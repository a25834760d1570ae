// What the window hands out beside its HTML documents: every list and table as CSV, read back
// with a CSV reader and compared with the cells the window shows (and with kovl-cli table for
// the same reading), and the documents as PDF from the "PDF" button's menu and the period page.
//
// Everything runs under a Russian locale, as on the operator's desktop: main() sets it for this
// process and so for every kovl-cli it starts.

#include <QAbstractItemView>
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include <memory>

#include "model/Structu.h"
#include "qtui/text_conversion.h"
#include "reports/report_kind.h"
#include "reports/window_tables.h"
#include "tests/qtui/support/cli_run.h"
#include "tests/qtui/support/file_contents.h"
#include "tests/qtui/support/scripted_prompt.h"
#include "tests/qtui/support/widget_lookup.h"
#include "tests/reports/csv_reader.h"
#include "tests/workstation/support/documents_test_main.h"
#include "tests/workstation/support/program_folder.h"
#include "workstation/command_line.h"
#include "workstation/main_window.h"
#include "workstation/table_export.h"

using namespace kovl;
using kovl::test::ReadAll;
using kovl::test::RunCli;

namespace {

// The header and the cells as the view shows them.
test::CsvRows Shown(const QAbstractItemView& view) {
    // Only the model's top-level rows are read, through index(row, column) without a parent, and
    // both headerData() and data() return the display role, so the comparison is about the text on
    // screen.
    const QAbstractItemModel& model = *view.model();
    // The list starts with one empty row that receives the captions, so a model without rows still
    // gives one row and every other model gives rowCount() + 1.
    test::CsvRows rows(1);
    for (int column = 0; column < model.columnCount(); ++column)
        rows.front().push_back(model.headerData(column, Qt::Horizontal).toString().toStdString());
    for (int row = 0; row < model.rowCount(); ++row) {
        rows.emplace_back();
        for (int column = 0; column < model.columnCount(); ++column)
            rows.back().push_back(model.index(row, column).data().toString().toStdString());
    }
    return rows;
}

// Minute-precision text of fixed width: 5 March 2024, 7:08 gives "05.03.2024 07:08". ShowPeriod()
// relies on the widths, taking the date from the first ten characters and the time from offset 11,
// and kovl-cli gets the same text for its period. Seconds are dropped.
QString Moment(DateTime value) {
    const CivilDateTime t = SplitDateTime(value);
    return QStringLiteral("%1.%2.%3 %4:%5")
        .arg(t.date.day, 2, 10, QLatin1Char('0'))
        .arg(t.date.month, 2, 10, QLatin1Char('0'))
        .arg(t.date.year, 4, 10, QLatin1Char('0'))
        .arg(t.hour, 2, 10, QLatin1Char('0'))
        .arg(t.minute, 2, 10, QLatin1Char('0'));
}

} // namespace

// Each test gets a fresh window that has already read the sample, while the folder and the files
// in it are shared by all of them. A test queues its answers in the prompt, triggers the export,
// then reads the written file and what the prompt recorded. Qt Test runs the slots in the order
// they are declared, which matters wherever a test counts files in the shared folder.
class WindowExportsTest : public QObject {
    Q_OBJECT

  private:
    test::ProgramFolder folder_; // the program's folder
    QString samplePath_;
    // Declared before the window so that it is destroyed after it, the same order cleanup() keeps.
    std::unique_ptr<test::ScriptedPrompt> prompt_;
    std::unique_ptr<MainWindow> window_;
    // Kept by ShowPeriod() so that a test can ask kovl-cli for exactly the period the window was
    // given.
    DateTime periodStart_ = 0, periodEnd_ = 0;

    // "Показать данные" over the last `days` days before the reading, as typed by the operator.
    void ShowPeriod(int days) {
        // The end comes from the reading and not from the clock, so the period does not depend on
        // the day the test runs. DateTime counts in days: subtracting 20 goes back 20 days and
        // keeps the time of day.
        periodEnd_ = window_->results().endOfPeriod;
        periodStart_ = periodEnd_ - days;
        QWidget* page = test::Find<QWidget>(window_.get(), "PeriodPage");
        const auto type = [page](const char* date, const char* time, DateTime value) {
            const QString moment = Moment(value);
            auto* edit = test::Find<QLineEdit>(page, date);
            // Typing starts at the first position; otherwise the digits would land wherever the
            // cursor happened to stand.
            edit->setCursorPosition(0);
            // Only the eight digits are typed: "05.03.2024" becomes "05032024".
            QTest::keyClicks(edit, moment.left(10).remove(u'.'));
            test::Find<QTimeEdit>(page, time)->setTime(QTime::fromString(moment.mid(11), "HH:mm"));
        };
        type("sDateEdit1", "sTimePicker1", periodStart_);
        type("sDateEdit2", "sTimePicker2", periodEnd_);
        QTest::mouseClick(test::Find<QPushButton>(page, "sBitBtn9"), Qt::LeftButton);
    }

  private slots:
    void initTestCase() {
        QVERIFY(folder_.valid());
        // Must come before RunCli(): the child process inherits the environment, and so the
        // per-user folders, of this one.
        folder_.HoldUserFolders();
        samplePath_ = folder_.FilePath(QStringLiteral("sample.bbu"));
        // The sample is made by kovl-cli and later read by both the window and kovl-cli table, so
        // the two exports start from the same file.
        QCOMPARE(RunCli({QStringLiteral("sample"), QStringLiteral("--seed"), QStringLiteral("2"),
                         QStringLiteral("-o"), samplePath_})
                     .exitCode,
                 0);
    }

    void init() {
        prompt_ = std::make_unique<test::ScriptedPrompt>();
        // The sample is given as a command-line argument, so the window loads it during its own
        // start-up; the test waits for StartUpFinished() before it looks at the data.
        window_ =
            std::make_unique<MainWindow>(ParseCommandLine({samplePath_}), folder_.Executable());
        window_->show();
        QTRY_VERIFY(window_->StartUpFinished());
        QVERIFY(window_->dataValid());
    }

    void cleanup() {
        // The window goes first, while the prompt it may still ask is alive.
        window_.reset();
        prompt_.reset();
    }

    // Each list through its context menu's item, and kovl-cli table for the same reading.
    void everyTableRoundTrips() {
        // The loop covers the period list too, which needs a period before it has rows to compare.
        ShowPeriod(20);
        for (const WindowTableInfo& info : kWindowTables) {
            const QString name = Q(info.objectName);
            auto* view = test::Find<QAbstractItemView>(window_.get(), qPrintable(name));
            // A list without data would pass the later comparison on its header alone, so some
            // rows are required first.
            QVERIFY2(view->model()->rowCount() > 2, qPrintable(name));
            // With this policy Qt builds the context menu from the view's own actions, so the
            // policy and the item's presence in actions() together show that the item is in the
            // menu. Triggering it then needs no popup.
            QCOMPARE(view->contextMenuPolicy(), Qt::ActionsContextMenu);
            QAction* item = test::Find<QAction>(view, qPrintable(name + QStringLiteral("Csv")));
            QVERIFY(view->actions().contains(item));
            QCOMPARE(item->text(), QString::fromUtf8(kSaveCsvCaption));

            const QString saved = folder_.FilePath(name + QStringLiteral(".csv"));
            // The answer is queued before the trigger because the file dialog is asked, and the
            // file written, before trigger() returns.
            prompt_->saveFiles.push_back(saved);
            item->trigger();
            QVERIFY2(prompt_->messages.isEmpty(), qPrintable(prompt_->messages.join(u'\n')));
            const auto rows = test::ReadCsv(ReadAll(saved).toStdString());
            QVERIFY2(rows, qPrintable(name));
            QVERIFY2(*rows == Shown(*view), qPrintable(name));
            // Checked against the table definitions as well: a wrong caption in the view would be
            // copied to the CSV and pass the comparison above.
            QCOMPARE(rows->front(), WindowTableCaptions(info.table));
            // Named after the reading, in the program's "Отчеты".
            QVERIFY(prompt_->saveProposals.last().contains(Q(window_->results().eRegNum)));
            QCOMPARE(prompt_->saveFolders.last(), folder_.FilePath(QStringLiteral("Отчеты")));

            // The locale option is needed for the byte comparison below; the system locale is the
            // Russian one that main() put in the environment.
            QStringList arguments{QStringLiteral("table"),    samplePath_,
                                  QStringLiteral("--table"),  Q(info.name),
                                  QStringLiteral("--locale"), QStringLiteral("system")};
            // Only this table depends on the typed period. Both sides get it through Moment(), so
            // they are cut to the minute alike.
            if (info.table == WindowTable::Period)
                arguments << QStringLiteral("--from") << Moment(periodStart_)
                          << QStringLiteral("--to") << Moment(periodEnd_);
            const QString written = folder_.FilePath(name + QStringLiteral("-cli.csv"));
            QCOMPARE(RunCli(arguments << QStringLiteral("-o") << written).exitCode, 0);
            // Compares bytes rather than cells, so separators, quoting, line ends and encoding
            // must agree as well.
            QVERIFY2(ReadAll(written) == ReadAll(saved), qPrintable(name));
        }
    }

    // The keyboard path of the item and the button beside the statistics pages' "Сохранить".
    void keyboardAndButtonAskForAFile() {
        auto* last = test::Find<QAbstractItemView>(window_.get(), "lvLast");
        // The list can take the focus only while its page is the current one.
        test::Find<QTabWidget>(window_.get(), "PageControl1")->setCurrentIndex(2);
        last->setFocus();
        // Focus may arrive after a pass through the event loop, and the shortcut is sent only once
        // the list has it.
        QTRY_VERIFY(last->hasFocus());
        QTest::keyClick(last, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        // No file was queued, so the recorded title is the evidence that the shortcut asked. The
        // prompt is new for this test, and a second dialog would make the list longer and fail.
        QCOMPARE(prompt_->saveTitles, QStringList{QStringLiteral("Сохранение таблицы")});

        const QString saved = folder_.FilePath(QStringLiteral("load.csv"));
        prompt_->saveFiles.push_back(saved);
        QTest::mouseClick(test::Find<QPushButton>(window_.get(), "lvLoadCsvButton"),
                          Qt::LeftButton);
        const auto rows = test::ReadCsv(ReadAll(saved).toStdString());
        QVERIFY(rows);
        QVERIFY(*rows == Shown(*test::Find<QAbstractItemView>(window_.get(), "lvLoad")));
        // A failed write says so and leaves nothing behind.
        prompt_->saveFiles.push_back(folder_.FilePath(QStringLiteral("missing/load.csv")));
        // The target lies in a folder that does not exist, which makes the write fail; exactly one
        // warning naming the path is expected.
        QTest::mouseClick(test::Find<QPushButton>(window_.get(), "lvLoadCsvButton"),
                          Qt::LeftButton);
        QCOMPARE(prompt_->messages.size(), 1);
        QVERIFY(prompt_->messages.front().contains(QStringLiteral("missing")));
        QCOMPARE(prompt_->messageIcons, QList<Prompt::Icon>{Prompt::Icon::Warning});
    }

    // "PDF" beside "HTML": the same documents, saved as PDF where the operator chooses.
    void pdfButtonSavesEveryDocument() {
        auto* button = test::Find<QToolButton>(window_.get(), "tbSavePDF");
        QVERIFY(button->isEnabled());
        auto* menu = test::Find<QMenu>(window_.get(), "PopMenuPdf");
        QCOMPARE(button->menu(), menu);
        QCOMPARE(menu->actions().size(), static_cast<int>(kReportKinds.size()));
        for (const ReportKindInfo& info : kReportKinds) {
            // The kind's number ties the pieces together: a kind numbered 3 has the action
            // "MenuItem43" and is saved here as "document3.pdf".
            const int tag = static_cast<int>(info.kind);
            const QString target = folder_.FilePath(QStringLiteral("document%1.pdf").arg(tag));
            // Remembered so that a document without rows can be shown to have asked nothing.
            const qsizetype asked = prompt_->textCaptions.size();
            if (AsksRowLimit(info.kind))
                prompt_->texts.push_back(QStringLiteral("4"));
            prompt_->saveFiles.push_back(target);
            test::Find<QAction>(menu, qPrintable(QStringLiteral("MenuItem4%1").arg(tag)))
                ->trigger();
            // A PDF file begins with this signature.
            QVERIFY2(ReadAll(target).startsWith("%PDF-"), qPrintable(target));
            // The row limit is asked under the document's name, where the document has rows.
            if (AsksRowLimit(info.kind))
                QCOMPARE(prompt_->textCaptions.last(), Q(info.documentName));
            else
                QCOMPARE(prompt_->textCaptions.size(), asked);
        }
        // One check after the loop is enough, as the prompt keeps the messages of all the
        // documents.
        QVERIFY2(prompt_->messages.isEmpty(), qPrintable(prompt_->messages.join(u'\n')));
        QVERIFY(prompt_->saveProposals.last().endsWith(Q(window_->results().eRegNum)));
        // Saving as PDF must not leave the temporary report behind. tempPath() follows the TMPDIR
        // of this run, so files of other programs do not disturb the check.
        QVERIFY(!QFile::exists(
            QDir(QDir::tempPath()).filePath(QString::fromLatin1(kTempReportFileName))));

        // A cancelled save writes nothing.
        prompt_->texts.push_back(QStringLiteral("4"));
        // The row limit is answered but no file name is queued, which is what cancels the save.
        button->click(); // the button itself: protocol No 2
        QCOMPARE(prompt_->textCaptions.last(), QStringLiteral("ПРОТОКОЛ №2"));
        // Counts every PDF in the shared folder, so a test that saves another one there has to be
        // declared after this one, as periodPageSavesProtocol5AsPdf() is.
        QCOMPARE(QDir(folder_.path()).entryList({QStringLiteral("*.pdf")}).size(),
                 static_cast<int>(kReportKinds.size()));
    }

    void periodPageSavesProtocol5AsPdf() {
        ShowPeriod(20);
        const QString target = folder_.FilePath(QStringLiteral("protocol5.pdf"));
        prompt_->texts.push_back(QStringLiteral("9"));
        prompt_->saveFiles.push_back(target);
        QTest::mouseClick(test::Find<QPushButton>(window_.get(), "bProtocol5Pdf"), Qt::LeftButton);
        QVERIFY2(prompt_->messages.isEmpty(), qPrintable(prompt_->messages.join(u'\n')));
        QVERIFY(ReadAll(target).startsWith("%PDF-"));
        // The whole proposal is compared: here it is the document's name alone, while the menu's
        // proposals end with the reading's eRegNum.
        QCOMPARE(prompt_->saveProposals.last(), QStringLiteral("ПРОТОКОЛ №5"));
    }
};

int main(int argc, char** argv) {
    // RunDocumentsTest() sets the locale before it creates QApplication, so Qt and the child
    // processes both start with it.
    return kovl::test::RunDocumentsTest<WindowExportsTest>(argc, argv,
                                                           kovl::test::TestLocale::Russian);
}

#include "window_exports_test.moc"
