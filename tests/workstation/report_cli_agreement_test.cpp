// The documents the workstation saves through the "HTML" button menu and the one its period
// page writes, byte for byte against what kovl-cli report writes for the same image, row limit
// and adjuster (both read the same KOVL.INI).
//
// Everything runs under a Russian locale, as on the operator's desktop: main() sets it for this
// process and so for every kovl-cli it starts.

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

#include <memory>

#include "analysis/format.h"
#include "model/Structu.h"
#include "model/cp1251.h"
#include "model/data_file.h"
#include "model/ini_file.h"
#include "model/service_page.h"
#include "model/statistics_header.h"
#include "qtui/text_conversion.h"
#include "reports/report_kind.h"
#include "tests/qtui/support/cli_run.h"
#include "tests/qtui/support/file_contents.h"
#include "tests/qtui/support/scripted_prompt.h"
#include "tests/qtui/support/widget_lookup.h"
#include "tests/workstation/support/documents_test_main.h"
#include "tests/workstation/support/program_folder.h"
#include "workstation/command_line.h"
#include "workstation/main_window.h"

using namespace kovl;
using kovl::test::CliRun;
using kovl::test::ReadAll;
using kovl::test::RunCli;

namespace {

// Where two documents part, for a message that does not print megabytes.
QByteArray Difference(const QByteArray& saved, const QByteArray& written) {
    // The scan stops at the first unequal byte or at the end of the shorter document. For "abc"
    // against "abd" it stops at 2. When one document is merely the beginning of the other, the
    // position equals the shorter length.
    qsizetype at = 0;
    while (at < saved.size() && at < written.size() && saved[at] == written[at])
        ++at;
    // Up to 60 bytes from each side are shown as hex, because the documents are windows-1251 and
    // raw bytes would not read well in a UTF-8 log. A side that has already ended shows an empty
    // string, since mid() past the end yields nothing.
    return "saved " + QByteArray::number(saved.size()) + " bytes, kovl-cli " +
           QByteArray::number(written.size()) + "; first difference at " + QByteArray::number(at) +
           ": " + saved.mid(at, 60).toHex() + " / " + written.mid(at, 60).toHex();
}

// The values carry characters that HTML has to escape (&, < and >) and Cyrillic with № and
// quotation marks that must survive the conversion to windows-1251. A document that skips either
// step cannot match the strings ExpectCliWrites() searches for.
const SpecialistInfo kAdjuster{"Петров & Сыновья", "ООО «Кран-Сервис»", "№ 17 <от 2021>",
                               "до 01.02.2030"};

} // namespace

// The folder, the sample and KOVL.INI are made once and shared by the tests, while the prompt and
// the window are new for each test and each data row. A test opens the window, queues its dialog
// answers, triggers the action and then hands the saved bytes to the comparison with kovl-cli.
class ReportCliAgreementTest : public QObject {
    Q_OBJECT

  private:
    test::ProgramFolder folder_; // the program's folder: KOVL, KOVL.INI, the data files
    // Both paths are set in initTestCase() and only read afterwards. They are passed to kovl-cli
    // and the window alike, so the two programs work from one image and one adjuster.
    QString samplePath_, iniPath_;
    std::unique_ptr<test::ScriptedPrompt> prompt_;
    std::unique_ptr<MainWindow> window_;

    // The window's document, saved through the "HTML" button's menu item for `kind`.
    QByteArray SaveFromMenu(int kind, const QString& typedRows, const QString& target) {
        // Both answers must be queued before the trigger: the first goes to the row-limit
        // question, the second to the save dialog. The file is read straight after trigger()
        // returns, so the whole flow has to finish inside that call.
        prompt_->texts.push_back(typedRows);
        prompt_->saveFiles.push_back(target);
        // The kind is the last digit of the item's name, so kind 2 triggers MenuItem32.
        test::Find<QAction>(window_.get(), qPrintable(QStringLiteral("MenuItem3%1").arg(kind)))
            ->trigger();
        return ReadAll(target);
    }

    // kovl-cli report for the same image and adjuster, once with its own conventions and once
    // with the system's, which are the window's.
    void ExpectCliWrites(const QByteArray& saved, QStringList arguments) {
        // An empty or half-written file is caught here with its first 80 bytes in the message,
        // before kovl-cli is started. A failure in this helper returns from the helper alone; the
        // calling test goes on to its next statement.
        QVERIFY2(saved.startsWith("<!DOCTYPE HTML PUBLIC"), saved.left(80).constData());
        arguments << QStringLiteral("--ini") << iniPath_;
        // Both runs must give the same bytes as the window. The first passes no --locale at all,
        // the second passes --locale system, so a number formatted differently under either
        // setting shows up as a difference.
        for (const QStringList& locale :
             {QStringList{}, QStringList{QStringLiteral("--locale"), QStringLiteral("system")}}) {
            const QString written = folder_.FilePath(QStringLiteral("cli.html"));
            // The two runs write to the same path. Without the removal, a second run that wrote
            // nothing would be compared through the first run's file and pass.
            QFile::remove(written);
            const CliRun run =
                RunCli(arguments + locale + QStringList{QStringLiteral("-o"), written});
            QCOMPARE(run.exitCode, 0);
            QCOMPARE(run.err, QByteArray());
            const QByteArray document = ReadAll(written);
            QVERIFY2(document == saved, Difference(saved, document).constData());
        }
        // The adjuster read from KOVL.INI is in the document.
        QVERIFY(
            saved.contains(QByteArray::fromStdString(Utf8ToCp1251("<U>Петров &amp; Сыновья</U>"))));
        // The literals in this source are UTF-8 and the document is windows-1251, so the expected
        // text is converted before the search.
        QVERIFY(
            saved.contains(QByteArray::fromStdString(Utf8ToCp1251("<U>№ 17 &lt;от 2021&gt;</U>"))));
    }

    // The sample as the previous inspection read it: 45 minutes, 60 cycles and some load earlier.
    QString WritePreviousFile() {
        std::unique_ptr<RecorderImage> previous = std::make_unique<RecorderImage>();
        if (!LoadDataFile(ToPath(samplePath_), *previous))
            return {};
        // The moment of reading is taken from the service page of the copy in memory. An
        // unreadable file or an invalid timestamp ends the function with an empty path, which
        // combinedDocumentIsTheCliDocument() checks for.
        const auto reading =
            TimestampToDateTime(ReadTimestamp(previous->page(kServicePage), kDateOfReadingOffset));
        if (!reading.ok())
            return {};
        // The timestamp is decoded, moved back and encoded again at the same offset, so the
        // previous file is dated before the sample it is derived from.
        WriteTimestamp(previous->page(kServicePage), kDateOfReadingOffset,
                       TimestampFromDateTime(reading.value() - 45));
        // The header is decoded, changed and encoded back into the same page, so the rest of the
        // image stays as in the sample. The sample minus this file is then 60 cycles and 500 work
        // minutes, and the first load total stands at 80 percent of the sample's. The figure of 60
        // is what the combined test expects to see in the window.
        StatisticsHeader header = DecodeStatisticsHeader(previous->page(kStatisticsPage));
        header.cycleCount -= 60;
        header.totalWorkMinutes -= 500;
        header.totalLoad[0] *= 0.8f;
        EncodeStatisticsHeader(header, previous->page(kStatisticsPage));
        return folder_.WriteImage(QStringLiteral("previous.bbu"), *previous);
    }

    // The checks in here return only from this helper, which is why callers look at
    // QTest::currentTestFailed() right after it and leave the test. Going on would drive a window
    // that has not started or holds no valid data.
    void OpenWindow(const QString& dataFile) {
        window_ = std::make_unique<MainWindow>(ParseCommandLine({dataFile}), folder_.Executable());
        window_->show();
        // Start-up finishes through the event loop, and QTRY_VERIFY keeps that loop running while
        // it waits. The data and the adjuster are meaningful only after that.
        QTRY_VERIFY(window_->StartUpFinished());
        QVERIFY(window_->dataValid());
        // This proves that the window has read the KOVL.INI written by initTestCase(), so a later
        // difference cannot come from a missing adjuster.
        QCOMPARE(window_->Specialist().eFIO_Naladchika, kAdjuster.eFIO_Naladchika);
    }

  private slots:
    void initTestCase() {
        QVERIFY(folder_.valid());
        // If the Russian locale is not installed, the system's group separator equals the default
        // one and the comparison under two locales would prove nothing. The run therefore stops
        // here with the remedy in the message.
        QVERIFY2(SystemLocaleFormat().groupSeparator != LocaleFormat{}.groupSeparator,
                 "ru_RU.UTF-8 is missing: scripts/setup-debian.sh generates it");
        folder_.HoldUserFolders();
        iniPath_ = folder_.FilePath(QStringLiteral("KOVL.INI"));
        // The file starts from empty text and receives just these four keys. It must be on disk
        // before the first window opens or the first report is run.
        IniFile ini = IniFile::Parse("");
        ini.WriteString("Naladchik", "FIO", kAdjuster.eFIO_Naladchika);
        ini.WriteString("Naladchik", "MestoR", kAdjuster.eMestoRaboty);
        ini.WriteString("Naladchik", "Nomer", kAdjuster.eNomer_Ydostovereniya);
        ini.WriteString("Naladchik", "Srok", kAdjuster.eSrokDeistviya);
        QVERIFY(ini.Save(ToPath(iniPath_)));
        samplePath_ = folder_.FilePath(QStringLiteral("sample.bbu"));
        // The sample comes from kovl-cli itself with a fixed seed, and a failed generation stops
        // the run before a test can use the file.
        const CliRun sample = RunCli({QStringLiteral("sample"), QStringLiteral("--seed"),
                                      QStringLiteral("6"), QStringLiteral("-o"), samplePath_});
        QCOMPARE(sample.exitCode, 0);
    }

    // A new prompt for each test means that an answer left unused, or a message recorded earlier,
    // cannot leak into the next one.
    void init() { prompt_ = std::make_unique<test::ScriptedPrompt>(); }

    void cleanup() {
        // The window goes first, so the scripted prompt is still in place while the window is
        // being torn down.
        window_.reset();
        prompt_.reset();
    }

    void savedDocumentIsTheCliDocument_data() {
        // The typed text goes unchanged to the window's dialog and to --rows. Besides a plain
        // number the rows cover surrounding blanks, text that is no number and a negative value,
        // so both programs have to interpret odd input in the same way.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typedRows");
        QTest::newRow("protocol 1") << 1 << QStringLiteral("7");
        QTest::newRow("protocol 2") << 2 << QStringLiteral(" 12 ");
        QTest::newRow("protocol 3") << 3 << QStringLiteral("abc");
        QTest::newRow("protocol 4") << 4 << QStringLiteral("-1");
        QTest::newRow("journal") << 5 << QStringLiteral("2400");
    }

    void savedDocumentIsTheCliDocument() {
        QFETCH(int, kind);
        QFETCH(QString, typedRows);
        OpenWindow(samplePath_);
        if (QTest::currentTestFailed())
            return;
        const QByteArray saved =
            SaveFromMenu(kind, typedRows, folder_.FilePath(QStringLiteral("saved.html")));
        QCOMPARE(prompt_->saveTitles.size(), 1);
        // Checked before the documents are compared, so that an error shown to the operator
        // appears in the test output with its own words.
        QVERIFY2(prompt_->messages.isEmpty(), qPrintable(prompt_->messages.join(u'\n')));
        ExpectCliWrites(saved, {QStringLiteral("report"), samplePath_, QStringLiteral("--kind"),
                                QString::number(kind), QStringLiteral("--rows"), typedRows});
    }

    // The resource assessment asks no row limit and always covers the whole recorded life,
    // so the CLI's document is the window's with or without the previous file.
    void resourceDocumentIsTheCliDocument() {
        OpenWindow(samplePath_);
        if (QTest::currentTestFailed())
            return;
        const QString target = folder_.FilePath(QStringLiteral("resource.html"));
        // Only the save dialog gets an answer. A row-limit question would leave its caption in
        // textCaptions, which is checked to be empty.
        prompt_->saveFiles.push_back(target);
        const int kind = static_cast<int>(ReportKind::Resource);
        test::Find<QAction>(window_.get(), qPrintable(QStringLiteral("MenuItem3%1").arg(kind)))
            ->trigger();
        QVERIFY(prompt_->textCaptions.isEmpty());
        const QByteArray saved = ReadAll(target);
        QVERIFY2(saved.startsWith("<!DOCTYPE HTML PUBLIC"), saved.left(80).constData());
        // The list is built once, before the first pass, so the previous file is written a single
        // time. Both passes are compared with the same saved document: the previous file must not
        // alter a single byte.
        for (const QStringList& extra :
             {QStringList{}, QStringList{QStringLiteral("--previous"), WritePreviousFile()}}) {
            const QString written = folder_.FilePath(QStringLiteral("cli.html"));
            QFile::remove(written);
            const CliRun run = RunCli(
                QStringList{QStringLiteral("report"), samplePath_, QStringLiteral("--resource"),
                            QStringLiteral("--ini"), iniPath_, QStringLiteral("--locale"),
                            QStringLiteral("system"), QStringLiteral("-o"), written} +
                extra);
            QCOMPARE(run.exitCode, 0);
            const QByteArray document = ReadAll(written);
            QVERIFY2(document == saved, Difference(saved, document).constData());
        }
    }

    // The window combined with the previous inspection's file, against --previous.
    void combinedDocumentIsTheCliDocument() {
        // The file is made before the window opens, and the window loads the unchanged sample.
        // OpenPrev then asks for a file and receives this path from the prompt.
        const QString previousPath = WritePreviousFile();
        QVERIFY(!previousPath.isEmpty());

        OpenWindow(samplePath_);
        if (QTest::currentTestFailed())
            return;
        prompt_->openFiles.push_back(previousPath);
        test::Find<QAction>(window_.get(), "OpenPrev")->trigger();
        QVERIFY2(prompt_->messages.isEmpty(), qPrintable(prompt_->messages.join(u'\n')));
        // The sample's cycle count minus the previous file's, which was lowered by 60, leaves 60.
        // A window that ignored the previous file would show a different figure here rather than
        // only a differing document later.
        QCOMPARE(window_->results().eNcicl, std::to_string(60));
        const QByteArray saved =
            SaveFromMenu(2, QStringLiteral("5"), folder_.FilePath(QStringLiteral("saved.html")));
        ExpectCliWrites(saved, {QStringLiteral("report"), samplePath_, QStringLiteral("--kind"),
                                QStringLiteral("2"), QStringLiteral("--rows"), QStringLiteral("5"),
                                QStringLiteral("--previous"), previousPath});
    }

    // Protocol No 5 of the period page, against --protocol5 over the same interval.
    void periodDocumentIsTheCliDocument() {
        OpenWindow(samplePath_);
        if (QTest::currentTestFailed())
            return;
        const Results& results = window_->results();
        // The ends are split into plain values now, so what is typed, what kovl-cli is given and
        // what the text is searched for all come from the same two moments.
        const CivilDateTime end = SplitDateTime(results.endOfPeriod);
        const CivilDateTime start = SplitDateTime(results.endOfPeriod - 30);
        QWidget* page = test::Find<QWidget>(window_.get(), "PeriodPage");
        // The date is typed as eight digits from the start of the field, with no separators: 5
        // March 2024 is typed as 05032024. Key clicks take the same editing path as an operator's
        // typing.
        const auto type = [page](const char* name, const CivilDateTime& t) {
            auto* edit = test::Find<QLineEdit>(page, name);
            edit->setCursorPosition(0);
            QTest::keyClicks(edit, QStringLiteral("%1%2%3")
                                       .arg(t.date.day, 2, 10, QLatin1Char('0'))
                                       .arg(t.date.month, 2, 10, QLatin1Char('0'))
                                       .arg(t.date.year, 4, 10, QLatin1Char('0')));
        };
        type("sDateEdit1", start);
        type("sDateEdit2", end);
        // The start time is fixed at 08:00 and not taken from the start moment, while the end
        // keeps its own hour and minute. The command line further down must repeat exactly this
        // choice.
        test::Find<QTimeEdit>(page, "sTimePicker1")->setTime(QTime(8, 0));
        test::Find<QTimeEdit>(page, "sTimePicker2")->setTime(QTime(end.hour, end.minute));
        QTest::mouseClick(test::Find<QPushButton>(page, "sBitBtn9"), Qt::LeftButton);
        // The row limit is queued for the second button, which makes the document. No save dialog
        // is involved on this page: the document is read from its temporary name in the program's
        // folder.
        prompt_->texts.push_back(QStringLiteral("9"));
        QTest::mouseClick(test::Find<QPushButton>(page, "sBitBtn10"), Qt::LeftButton);
        QVERIFY2(prompt_->messages.isEmpty(), qPrintable(prompt_->messages.join(u'\n')));
        const QByteArray saved =
            ReadAll(folder_.FilePath(QString::fromLatin1(kTempReportFileName)));

        // Builds the form that --from and --to take, such as 05.03.2024 08:00. The hour and minute
        // are separate arguments because the start uses 08:00 in place of its own time.
        const auto moment = [](const CivilDateTime& t, int hour, int minute) {
            return QStringLiteral("%1.%2.%3 %4:%5")
                .arg(t.date.day, 2, 10, QLatin1Char('0'))
                .arg(t.date.month, 2, 10, QLatin1Char('0'))
                .arg(t.date.year, 4, 10, QLatin1Char('0'))
                .arg(hour, 2, 10, QLatin1Char('0'))
                .arg(minute, 2, 10, QLatin1Char('0'));
        };
        ExpectCliWrites(saved,
                        {QStringLiteral("report"), samplePath_, QStringLiteral("--protocol5"),
                         QStringLiteral("--from"), moment(start, 8, 0), QStringLiteral("--to"),
                         moment(end, end.hour, end.minute), QStringLiteral("--rows"),
                         QStringLiteral("9")});
        // The first ten characters of the moment are the date, so the text sought looks like 08:00
        // 05.03.2024. This shows that the typed interval reached the document, which equality of
        // two documents alone would not.
        QVERIFY(saved.contains(QByteArray::fromStdString(
            Utf8ToCp1251("с <B>08:00 " + moment(start, 8, 0).left(10).toStdString() + "</B>"))));
    }
};

int main(int argc, char** argv) {
    return kovl::test::RunDocumentsTest<ReportCliAgreementTest>(argc, argv,
                                                                kovl::test::TestLocale::Russian);
}

#include "report_cli_agreement_test.moc"
