// The period sub-page driven through its real fields and buttons: the interval, the list and
// totals it shows, the viewer request from a row, and protocol No 5 written into the program
// folder with every dialog answered by a script.

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>

#include <QHeaderView>
#include <QIcon>
#include <QImage>

#include <climits>
#include <memory>
#include <utility>

#include "analysis/format.h"
#include "analysis/period_view.h"
#include "model/Structu.h"
#include "model/operation_log.h"
#include "reports/report_kind.h"
#include "tests/qtui/support/file_contents.h"
// GCC 12 at -O2 sees the optional<QString> answers of the script as maybe uninitialised.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "tests/qtui/support/scripted_prompt.h"
#pragma GCC diagnostic pop
#include "qtui/rows_table_model.h"
#include "tools/sample/sample_generator.h"
#include "workstation/pages/list_columns.h"
#include "workstation/pages/period_page.h"
#include "workstation/session_model.h"

using kovl::test::ReadAll;

namespace {

// The length is passed explicitly, so the bytes are decoded as UTF-8 to their end. Cyrillic texts
// of a view then compare equal to what a widget returns.
QString Text(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Midnight at the start of the day, which is what a page interval means while both time fields
// stay at 00:00. An end of 13.01.2023 therefore leaves out the hours of the 13th itself.
kovl::DateTime Moment(int year, int month, int day) {
    return kovl::MakeDateTime({{year, month, day}, 0, 0, 0});
}

// True as soon as one pixel in columns left to left + width - 1 is not fully transparent. The
// right side is clipped to the image, the left is not, so left must not be negative.
bool Painted(const QImage& image, int left, int width) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = left; x < left + width && x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

// Whether the state-mark slot (left) and the row-image slot (right) of a decoration hold
// something.
std::pair<bool, bool> MarkSlotsPainted(const QIcon& icon) {
    // Both slots are taken as squares of the decoration's height, one at each end. With a size of
    // 40 by 16, for example, the left slot is columns 0 to 15 and the right one columns 24 to 39.
    const QSize size = kovl::RowMarksSize();
    const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    const int slot = size.height();
    return {Painted(image, 0, slot), Painted(image, size.width() - slot, slot)};
}

} // namespace

// Qt Test runs the private slots as tests in the order they are declared. Each test gets its own
// session, folder, prompt and page from init(); only the sample image and the locale are shared,
// so no test may change them.
class PeriodPageTest : public QObject {
    Q_OBJECT

  private slots:
    // These three names are reserved by Qt Test: the first runs once before all tests, the other
    // two around every single test.
    void initTestCase();
    void init();
    void cleanup();

    void startsEmptyWithTheLowerLimit();
    void emptyDateIsRefused();
    void withoutValidDataNothingHappens();
    void periodListsItsCyclesNewestFirst();
    void endBeforeStartListsNothing();
    void rowsAskForTheViewer();
    void protocolHonoursTheRowLimit();
    void cancelledProtocolWritesNothing();
    void unwritableFolderShowsTheFailure();
    void failedOpenerIsReported();
    void modelPassesTheTester();
    void newReadingClearsTheList();
    void columnsAreAsWideAsTheirWidestText();

  private:
    // Looks a widget up by object name and type anywhere below the page. A wrong name stops the
    // whole run through qFatal, because QVERIFY leaves with a plain return and this function has
    // to give back a pointer.
    template <class T> T* Find(const char* name) {
        T* widget = page_->findChild<T*>(QString::fromLatin1(name));
        if (widget == nullptr)
            qFatal("missing widget %s", name);
        return widget;
    }
    void Type(const char* name, const QString& digits);
    void ShowPeriod(const QString& start, const QString& end);
    kovl::PeriodView Expected(kovl::DateTime start, kovl::DateTime end, int minSeconds) const;
    // The file the protocol is expected in, inside the folder handed to the page. Tests use it
    // both to read the result and to prove that nothing was written.
    QString PagePath() const { return folder_->filePath(QStringLiteral("$temp$.html")); }

    // The same bytes that init() loads into the session, kept here so that Expected() can
    // calculate from them without going through the page.
    kovl::RecorderImage image_;
    // Anything but the system's conventions, so a page that asks the system shows it.
    kovl::LocaleFormat locale_{.decimalSeparator = ";"};
    std::unique_ptr<kovl::SessionModel> session_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<kovl::PeriodPage> page_;
    std::unique_ptr<kovl::test::ScriptedPrompt> prompt_;
};

// Generated once, as the tests only read it. Some of them pin literal texts such as "11065 /
// 12.01.2023 08:39", so other arguments here would mean other literals there.
void PeriodPageTest::initTestCase() {
    image_ = kovl::GenerateSampleImage({1, false});
}

void PeriodPageTest::init() {
    session_ = std::make_unique<kovl::SessionModel>(locale_);
    // The reading is loaded before the page exists, so every test starts from a page opened over
    // valid results. A failure here keeps the test function from running.
    QVERIFY(session_->LoadBytes(image_.all(), false).ok());
    QVERIFY(session_->results().valid);
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    prompt_ = std::make_unique<kovl::test::ScriptedPrompt>();
    page_ = std::make_unique<kovl::PeriodPage>(
        *session_,
        [] {
            return kovl::SpecialistInfo{"Иванов И.И.", "Лаборатория", "17", "2030"};
        },
        folder_->path());
    // Setting focus, sending keys and asking for the rectangle of a row all rely on a page that is
    // shown.
    page_->show();
}

void PeriodPageTest::cleanup() {
    // The page goes first because it was built on the session and reacts to its signals; the
    // session goes last. The resets also work on pointers that init() never filled.
    page_.reset();
    prompt_.reset();
    folder_.reset();
    session_.reset();
}

// The date fields have an input mask, so the digits go in without dots: "01122022" becomes
// 01.12.2022. Starting at position 0 matters, since under a mask typed digits replace those
// already there, which lets a test enter a second date in the same field.
void PeriodPageTest::Type(const char* name, const QString& digits) {
    auto* edit = Find<QLineEdit>(name);
    edit->setFocus();
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, digits);
}

// Dates are given as ddmmyyyy; the times and the minimum duration stay as the test left them. The
// click is handled before mouseClick returns, so the list and totals can be checked right after
// the call.
void PeriodPageTest::ShowPeriod(const QString& start, const QString& end) {
    Type("sDateEdit1", start);
    Type("sDateEdit2", end);
    QTest::mouseClick(Find<QPushButton>("sBitBtn9"), Qt::LeftButton);
}

// Calculates the view directly from the image, with the same locale as the session. Comparing with
// it proves that the page passes its fields on and shows the result; the calculation itself is
// only pinned where a test uses literals.
kovl::PeriodView PeriodPageTest::Expected(kovl::DateTime start, kovl::DateTime end,
                                          int minSeconds) const {
    const auto index = kovl::OperationLogIndex::ForImage(image_);
    return kovl::ShowPeriodData(image_, index, start, end, minSeconds, locale_);
}

void PeriodPageTest::startsEmptyWithTheLowerLimit() {
    for (const char* name : {"sDateEdit1", "sDateEdit2"})
        QCOMPARE(Find<QLineEdit>(name)->displayText(), QStringLiteral("__.__.____"));
    for (const char* name : {"sTimePicker1", "sTimePicker2"})
        QCOMPARE(Find<QTimeEdit>(name)->text(), QStringLiteral("00:00"));
    // The mask shows blanks and dots on screen, yet the texts handed on for an untouched date must
    // be empty.
    const kovl::PeriodFieldTexts texts = page_->FieldTexts();
    QVERIFY(texts.sDateEdit1.empty() && texts.sDateEdit2.empty());

    auto* minimum = Find<QSpinBox>("seMinTime");
    QCOMPARE(minimum->value(), 5);
    // QSpinBox stops at 99 unless a range is set, so this checks that long durations can be
    // entered.
    QCOMPARE(minimum->maximum(), INT_MAX);
    minimum->setFocus();
    // The lower limit has to hold for the keyboard and for setValue() alike: a step down from 5
    // stays at 5, and 3 is raised to 5.
    QTest::keyClick(minimum, Qt::Key_Down);
    QCOMPARE(minimum->value(), 5);
    minimum->setValue(3);
    QCOMPARE(minimum->value(), 5);

    // Every field is reachable through its caption.
    QStringList buddies;
    for (const QLabel* label : page_->findChildren<QLabel*>())
        if (label->buddy() != nullptr)
            buddies << label->buddy()->objectName();
    for (const char* name : {"sDateEdit1", "sDateEdit2", "seMinTime", "deAllTime", "deAllCnt",
                             "deSTime", "deStopCnt", "deSumNagruz", "sBitBtn10"})
        QVERIFY2(buddies.contains(QString::fromLatin1(name)), name);
}

void PeriodPageTest::emptyDateIsRefused() {
    // Only the start date is filled in, so the refusal comes from the blank end date.
    Type("sDateEdit1", QStringLiteral("01122022"));
    QTest::mouseClick(Find<QPushButton>("sBitBtn9"), Qt::LeftButton);
    QCOMPARE(prompt_->messages, QStringList{QStringLiteral("Неверная дата")});
    QCOMPARE(Find<QTableView>("lvLasts")->model()->rowCount(), 0);
    QVERIFY(Find<QLineEdit>("deAllTime")->text().isEmpty());

    // A day that does not exist is refused the same way.
    Type("sDateEdit2", QStringLiteral("31022023"));
    QTest::mouseClick(Find<QPushButton>("sBitBtn9"), Qt::LeftButton);
    // The prompt keeps earlier messages, so two means one refusal per click. The valid start date
    // is still in its field, which leaves 31 February as the only reason for the second one.
    QCOMPARE(prompt_->messages.size(), 2);
    QVERIFY(page_->View().deAllTime.empty());
}

void PeriodPageTest::withoutValidDataNothingHappens() {
    // The flag is cleared after the page was built, so the page has to look at it when a button is
    // pressed and not only at the start.
    session_->results().valid = false;
    ShowPeriod(QStringLiteral("01122022"), QStringLiteral("13012023"));
    // An answer is waiting on purpose: if the page did ask for the row count, it could go on and
    // write the file, and the checks below would notice.
    prompt_->texts.push_back(QStringLiteral("2"));
    QTest::mouseClick(Find<QPushButton>("sBitBtn10"), Qt::LeftButton);
    session_->results().valid = true;
    QCOMPARE(Find<QTableView>("lvLasts")->model()->rowCount(), 0);
    // No caption recorded means the row count was not even asked for, and no message means the
    // clicks are ignored silently.
    QVERIFY(prompt_->textCaptions.isEmpty() && prompt_->messages.isEmpty());
    QVERIFY(!QFile::exists(PagePath()));
}

void PeriodPageTest::periodListsItsCyclesNewestFirst() {
    auto* minimum = Find<QSpinBox>("seMinTime");
    minimum->setFocus();
    // Without the selection the typed digits would join the 5 already in the field instead of
    // replacing it.
    minimum->selectAll();
    QTest::keyClicks(minimum, QStringLiteral("60"));
    QCOMPARE(minimum->value(), 60);
    ShowPeriod(QStringLiteral("01122022"), QStringLiteral("13012023"));
    QVERIFY(prompt_->messages.isEmpty());

    const kovl::PeriodView expected = Expected(Moment(2022, 12, 1), Moment(2023, 1, 13), 60);
    // Guards for the sample data: the comparison below needs several rows, and the limits 60 and 5
    // must give different lists, or a page that ignored the field would pass.
    QVERIFY(expected.lvLasts.size() >= 3);
    QVERIFY(expected.lvLasts.size() < Expected(Moment(2022, 12, 1), Moment(2023, 1, 13), 5)
                                          .lvLasts.size()); // the field's value is what counts
    const QAbstractItemModel* model = Find<QTableView>("lvLasts")->model();
    QCOMPARE(model->rowCount(), static_cast<int>(expected.lvLasts.size()));
    // A literal for the first row, so the newest-first order is pinned independently of the
    // calculation that Expected() shares with the page.
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("11065 / 12.01.2023 08:39"));
    for (int row = 0; row < model->rowCount(); ++row) {
        const kovl::PeriodRow& want = expected.lvLasts[static_cast<std::size_t>(row)];
        QCOMPARE(model->index(row, 0).data().toString(), Text(want.caption));
        // The caption takes column 0, so the cells sit one column further right: cells[4] is shown
        // in column 5, and the state follows in column 6.
        QCOMPARE(model->index(row, 5).data().toString(), Text(want.cells[4]));
        QCOMPARE(model->index(row, 6).data().toString(), Text(want.state));
        QCOMPARE(model->index(row, 0).data(kovl::HasOperationRole).toBool(), want.hasOperation);
    }
    QCOMPARE(Find<QLineEdit>("deAllTime")->text(), Text(expected.deAllTime));
    QCOMPARE(Find<QLineEdit>("deAllCnt")->text(), Text(expected.deAllCnt));
    QCOMPARE(Find<QLineEdit>("deSTime")->text(), Text(expected.deSTime));
    QCOMPARE(Find<QLineEdit>("deStopCnt")->text(), Text(expected.deStopCnt));
    QCOMPARE(Find<QLineEdit>("deSumNagruz")->text(), Text(expected.deSumNagruz));
    QVERIFY(Find<QLineEdit>("deSumNagruz")->isReadOnly());

    // Rebuilt, not added to.
    QTest::mouseClick(Find<QPushButton>("sBitBtn9"), Qt::LeftButton);
    QCOMPARE(model->rowCount(), static_cast<int>(expected.lvLasts.size()));
    QCOMPARE(Find<QLineEdit>("deAllCnt")->text(), Text(expected.deAllCnt));

    // Changing a field alone does not rebuild the view.
    minimum->setValue(5);
    QCOMPARE(model->rowCount(), static_cast<int>(expected.lvLasts.size()));
}

void PeriodPageTest::endBeforeStartListsNothing() {
    // The start, 12.01.2023, lies after the end, 01.01.2023. This is not refused like a bad date:
    // no message appears and the list is empty.
    ShowPeriod(QStringLiteral("12012023"), QStringLiteral("01012023"));
    QVERIFY(prompt_->messages.isEmpty());
    QCOMPARE(Find<QTableView>("lvLasts")->model()->rowCount(), 0);
    // The total time is the distance between the two dates without a sign: 11 days of 24 hours
    // give 264.
    QCOMPARE(page_->View().allTimeHours, 11.0 * 24);
    QCOMPARE(Find<QLineEdit>("deAllTime")->text(), Text(kovl::FormatFixed(264, 1, locale_)));
    // The literal shows one decimal and the separator of the test's own locale, so a page using
    // the system's separator fails here.
    QCOMPARE(Find<QLineEdit>("deAllTime")->text(), QStringLiteral("264;0"));
    QCOMPARE(Find<QLineEdit>("deAllCnt")->text(), QStringLiteral("0"));
}

void PeriodPageTest::rowsAskForTheViewer() {
    ShowPeriod(QStringLiteral("01122022"), QStringLiteral("13012023"));
    auto* list = Find<QTableView>("lvLasts");
    QSignalSpy spy(page_.get(), &kovl::PeriodPage::openViewerRequested);

    // Row 1, column 2 is neither the first row nor the first column, so a click on any cell has to
    // count for its row. visualRect() answers in viewport coordinates, which is why the click goes
    // to the viewport.
    const QRect second = list->visualRect(list->model()->index(1, 2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), Text(page_->View().lvLasts[1].caption));
    QCOMPARE(spy.at(0).at(1).toBool(), page_->View().lvLasts[1].hasOperation);

    list->setFocus();
    // Up moves from row 1 to row 0 and must not ask for the viewer; Return then does. The count of
    // 2 afterwards covers both keys.
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("11065 / 12.01.2023 08:39"));
}

void PeriodPageTest::protocolHonoursTheRowLimit() {
    ShowPeriod(QStringLiteral("01122022"), QStringLiteral("13012023"));
    const kovl::PeriodView& view = page_->View();
    QVERIFY(view.lvLasts.size() >= 3);
    // The scripted answer to the question how many rows to print. It is below the size of the
    // list, so the limit has a visible effect.
    prompt_->texts.push_back(QStringLiteral("2"));
    QTest::mouseClick(Find<QPushButton>("sBitBtn10"), Qt::LeftButton);

    QVERIFY2(prompt_->messages.isEmpty(), qPrintable(prompt_->messages.join('|')));
    QCOMPARE(prompt_->textCaptions, QStringList{QString()});
    // The question starts with the full number of listed rows, so accepting it unchanged would
    // print them all.
    QCOMPARE(prompt_->textInitials, QStringList{QString::number(view.lvLasts.size())});
    const QByteArray document = ReadAll(PagePath());
    QVERIFY(document.endsWith("</HTML>\r\n"));
    // This joint appears once for each printed row, as the header alone has none. With an answer
    // of 2 there are two, and the third caption must be missing.
    QCOMPARE(document.count("</TR><TR>"), 2);
    QVERIFY(document.contains(QByteArray::fromStdString(view.lvLasts[1].caption)));
    QVERIFY(!document.contains(QByteArray::fromStdString(view.lvLasts[2].caption)));
    // The interval as the fields show it, time first.
    QVERIFY(document.contains("<B>00:00 01.12.2022</B>"));
}

void PeriodPageTest::cancelledProtocolWritesNothing() {
    // No answer is queued this time, and the scripted prompt then acts as if the operator had
    // cancelled.
    ShowPeriod(QStringLiteral("01122022"), QStringLiteral("13012023"));
    Find<QPushButton>("sBitBtn10")->setFocus();
    // Space presses the focused button, so this also covers starting the protocol from the
    // keyboard.
    QTest::keyClick(Find<QPushButton>("sBitBtn10"), Qt::Key_Space);
    QCOMPARE(prompt_->textCaptions.size(), 1);
    QVERIFY(!QFile::exists(PagePath()));
    QVERIFY(prompt_->messages.isEmpty());
}

void PeriodPageTest::unwritableFolderShowsTheFailure() {
    // A folder below a regular file cannot exist, whoever runs the test.
    const QString blocker = folder_->filePath(QStringLiteral("plain-file"));
    {
        // The inner scope closes the file before the page is given a path below it.
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Replaces the page from init() with one whose folder cannot be used. No period has been shown
    // on it, which is why the question starts at 0 further down.
    page_ = std::make_unique<kovl::PeriodPage>(
        *session_, [] { return kovl::SpecialistInfo{}; }, blocker + QStringLiteral("/folder"));
    prompt_->texts.push_back(QStringLiteral("2"));
    QTest::mouseClick(Find<QPushButton>("sBitBtn10"), Qt::LeftButton);
    QCOMPARE(prompt_->messages.size(), 1);
    QVERIFY(prompt_->messages.at(0).startsWith(QStringLiteral("Ошибка формирования:\n \n")));
    QCOMPARE(prompt_->textInitials, QStringList{QStringLiteral("0")});
    QVERIFY(!QFile::exists(blocker + QStringLiteral("/folder/$temp$.html")));
}

void PeriodPageTest::failedOpenerIsReported() {
    const QByteArray before = qgetenv("KOVL_OPEN_COMMAND");
    qputenv("KOVL_OPEN_COMMAND", "/nonexistent/kovl-viewer");
    prompt_->texts.push_back(QStringLiteral("5"));
    QTest::mouseClick(Find<QPushButton>("sBitBtn10"), Qt::LeftButton);
    // Written back before the checks, because a failed QCOMPARE leaves the test at once and the
    // broken command would then stay set for the tests that follow.
    qputenv("KOVL_OPEN_COMMAND", before);
    QCOMPARE(prompt_->messages.size(), 1);
    QVERIFY(prompt_->messages.at(0).startsWith(QStringLiteral("Ошибка формирования:\n \n")));
    // Written before the shell was asked; without a view the table has its header only.
    const QByteArray document = ReadAll(PagePath());
    // The closing tag proves that the file was complete although opening it failed, so the
    // reported error does not cost the operator the document.
    QVERIFY(document.endsWith("</HTML>\r\n"));
    QCOMPARE(document.count("</TR><TR>"), 0);
}

// Tests the row model without the page, filled through the same column definitions.
void PeriodPageTest::modelPassesTheTester() {
    kovl::RowsTableModel model(kovl::PeriodColumns::Captions());
    const kovl::PeriodColumns columns;
    // Holds a reference to columns, so it may only be called while that local object exists.
    const auto cell = [&columns](const kovl::PeriodRow& row, int column, int role) {
        return columns.Cell(row, column, role);
    };
    // Attached before the first rows arrive, so it follows each later change of the model; the
    // chosen mode turns a broken model rule into a test failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const kovl::PeriodView full = Expected(Moment(2022, 12, 1), Moment(2023, 1, 13), 5);
    // The reversed interval is a simple way to get a view with no rows.
    const kovl::PeriodView none = Expected(Moment(2023, 1, 13), Moment(2022, 12, 1), 5);
    model.ShowRows(full.lvLasts, cell);
    QCOMPARE(model.rowCount(), static_cast<int>(full.lvLasts.size()));
    QCOMPARE(model.columnCount(), 7);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Дата и время"));
    QCOMPARE(model.headerData(4, Qt::Horizontal).toString(), QStringLiteral("Лебёдка 4"));
    QCOMPARE(model.headerData(6, Qt::Horizontal).toString(), QStringLiteral("Состояние"));
    // Rows carry the state mark (the operation is in the log: a click opens the viewer) and
    // the row image, drawn as the two other lists draw them.
    int marked = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        const kovl::PeriodRow& listed = full.lvLasts[static_cast<std::size_t>(row)];
        QCOMPARE(model.index(row, 0).data(kovl::RowImageRole).toInt(), listed.image);
        QCOMPARE(model.index(row, 0).data(kovl::HasOperationRole).toBool(), listed.hasOperation);
        const QIcon icon = model.index(row, 0).data(Qt::DecorationRole).value<QIcon>();
        QVERIFY(!icon.isNull());
        // Each slot is checked on its own: the left one is painted exactly when the row has an
        // operation, the right one exactly when its image number is not 0. Only column 0 may carry
        // the decoration; column 1 is checked to have none.
        QCOMPARE(MarkSlotsPainted(icon), std::make_pair(listed.hasOperation, listed.image != 0));
        QVERIFY(!model.index(row, 1).data(Qt::DecorationRole).isValid());
        marked += listed.hasOperation ? 1 : 0;
    }
    // The sample must hold rows with and without an operation, or the comparison above would cover
    // only one of the two cases.
    QVERIFY(marked > 0 && marked < model.rowCount());
    // Goes from a filled list to an empty one, and then clears a model that is already empty; the
    // tester watches both steps.
    model.ShowRows(none.lvLasts, cell);
    QCOMPARE(model.rowCount(), 0);
    model.Clear();
    QCOMPARE(model.rowCount(), 0);
}

int main(int argc, char** argv) {
    // Widgets need the application object, so it is created before the test object and outlives
    // it. The exit code is 0 only when no test failed.
    QApplication app(argc, argv);
    PeriodPageTest test;
    return QTest::qExec(&test, argc, argv);
}

// The list belongs to the reading it was built from: protocol No 5 of the next file must not
// print it under that file's header.
void PeriodPageTest::newReadingClearsTheList() {
    ShowPeriod(QStringLiteral("01122022"), QStringLiteral("13012023"));
    auto* list = Find<QTableView>("lvLasts");
    // Rows, view and totals must be filled first, otherwise finding them empty later would prove
    // nothing.
    QVERIFY(list->model()->rowCount() > 0);
    QVERIFY(!page_->View().lvLasts.empty());
    QVERIFY(!Find<QLineEdit>("deAllCnt")->text().isEmpty());

    const kovl::RecorderImage other = kovl::GenerateSampleImage({2, false});
    // The same session takes a second reading while the page stays open. No button is pressed
    // afterwards, so the page has to react to the session on its own.
    QVERIFY(session_->LoadBytes(other.all(), false).ok());
    QCOMPARE(list->model()->rowCount(), 0);
    QVERIFY(page_->View().lvLasts.empty());
    for (const char* name : {"deAllTime", "deAllCnt", "deSTime", "deStopCnt", "deSumNagruz"})
        QVERIFY2(Find<QLineEdit>(name)->text().isEmpty(), name);
    // The interval the operator chose stays for the next "Показать данные".
    QCOMPARE(Find<QLineEdit>("sDateEdit1")->displayText(), QStringLiteral("01.12.2022"));

    // An edit of the image makes the list stale just as well.
    ShowPeriod(QStringLiteral("01012000"), QStringLiteral("31122099"));
    QVERIFY(list->model()->rowCount() > 0);
    // The test emits the signal itself and changes no byte, so the list is cleared by the notice
    // alone.
    emit session_->imageChanged(9, 1);
    QCOMPARE(list->model()->rowCount(), 0);
}

// Widths from the font for the widest text a column can hold; the rows shown are never
// measured, and none of their texts is cut.
void PeriodPageTest::columnsAreAsWideAsTheirWidestText() {
    ShowPeriod(QStringLiteral("01122022"), QStringLiteral("13012023"));
    auto* list = Find<QTableView>("lvLasts");
    const QFontMetrics cells = list->fontMetrics();
    const QFontMetrics captions = list->horizontalHeader()->fontMetrics();
    const QAbstractItemModel* model = list->model();
    // Column 0 needs room for the longest caption and, beside it, for the decoration with its two
    // mark slots.
    QVERIFY(list->columnWidth(0) >=
            cells.horizontalAdvance(QStringLiteral("65535 / 28.12.2255 23:59")) +
                kovl::RowMarksSize().width());
    // With seven columns this covers 1 to 5. The last one is left out because it stretches over
    // the remaining space and has no width of its own to check. Header and cells are measured with
    // their own fonts.
    for (int column = 1; column < model->columnCount() - 1; ++column) {
        const QString caption = model->headerData(column, Qt::Horizontal).toString();
        QVERIFY(list->columnWidth(column) >= captions.horizontalAdvance(caption));
        QVERIFY(list->columnWidth(column) >= cells.horizontalAdvance(QStringLiteral("2550,0т")));
    }
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount() - 1; ++column) {
            // Only column 0 gives up part of its width to the marks. The comparison is strict, so
            // every shown text must leave at least one pixel free.
            const int room =
                list->columnWidth(column) - (column == 0 ? kovl::RowMarksSize().width() : 0);
            QVERIFY(cells.horizontalAdvance(model->index(row, column).data().toString()) < room);
        }
    QVERIFY(list->horizontalHeader()->stretchLastSection());
}

#include "period_page_test.moc"
