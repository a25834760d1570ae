/*
 * Turns an interval and a minimum cycle length into a table of cycles with totals, and makes
 * protocol No 5 from the same state. The show button reads both moments, has the analysis build a
 * PeriodView and stores it in view_, which then feeds the table, the totals, the viewer request
 * and the protocol context. shown_ tells a built view from the empty one; the two are reset
 * together when the session reports new results or a new image. Both protocol buttons start with
 * AskProtocol5, and its answer leads either to a page file opened on the desktop or to a PDF.
 */
#include "workstation/pages/period_page.h"

#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <climits>
#include <filesystem>
#include <utility>

#include "analysis/format.h"
#include "model/operation_log.h"
#include "qtui/desktop_opener.h"
#include "qtui/prompt.h"
#include "qtui/rows_table_model.h"
#include "qtui/text_conversion.h"
#include "reports/document_runner.h"
#include "reports/qt/pdf_document.h"
#include "reports/report_kind.h"
#include "workstation/session_model.h"
#include "workstation/table_export.h"

namespace kovl {
namespace {

// Drops the mask's dots and blanks, so the length of the result tells how much was typed:
// "05.03.2024" gives "05032024" and an untouched "__.__.____" gives an empty string.
QString DigitsOf(const QString& text) {
    QString digits;
    for (const QChar c : text)
        if (c.isDigit())
            digits += c;
    return digits;
}

// dd.MM.yyyy, the short date format the locale description keeps for every system.
QLineEdit* NewDateField(const char* name) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    // With this mask displayText() holds ten characters even when nothing is typed, the blanks
    // shown as underscores. Emptiness and completeness are therefore judged by counting digits,
    // not by the text's length.
    edit->setInputMask(QStringLiteral("99.99.9999;_"));
    edit->setText(QString());
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) +
                          16);
    return edit;
}

// A QTimeEdit holds a valid time from the start, here 00:00, so ReadMoment has just the date to
// check. Seconds are not offered and become 0 there.
QTimeEdit* NewTimeField(const char* name, const QString& accessibleName) {
    auto* edit = new QTimeEdit(QTime(0, 0));
    edit->setObjectName(QString::fromLatin1(name));
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    edit->setAccessibleName(accessibleName);
    return edit;
}

// Fills one grid row: caption, read-only field, unit. An empty unit leaves the third cell free.
// The widgets are created without a parent; the grid must already be part of the page's layout to
// hand them over to the page, as it is at the calls below.
QLineEdit* AddTotal(QGridLayout* grid, int row, const char* name, const QString& caption,
                    const QString& unit) {
    auto* label = new QLabel(caption);
    auto* field = new QLineEdit;
    field->setObjectName(QString::fromLatin1(name));
    field->setReadOnly(true);
    field->setAlignment(Qt::AlignRight);
    label->setBuddy(field);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    if (!unit.isEmpty())
        grid->addWidget(new QLabel(unit), row, 2);
    return field;
}

} // namespace

PeriodPage::PeriodPage(SessionModel& session, std::function<SpecialistInfo()> specialist,
                       QString programFolder, QWidget* parent)
    : QWidget(parent), session_(session), specialist_(std::move(specialist)),
      programFolder_(std::move(programFolder)) {
    setObjectName(QStringLiteral("PeriodPage"));
    auto* layout = new QVBoxLayout(this);

    // Widgets are created in layout order, so the tab order follows the layout.
    auto* inputs = new QHBoxLayout;
    layout->addLayout(inputs);
    // `date` and `time` are references to the member pointers, so each call sets two members of
    // the page besides adding the widgets. The connections and ReadMoment rely on both calls
    // having been made.
    const auto addInterval = [&](const QString& caption, const char* dateName, const char* timeName,
                                 QLineEdit*& date, QTimeEdit*& time) {
        auto* box = new QVBoxLayout;
        auto* label = new QLabel(caption);
        date = NewDateField(dateName);
        time = NewTimeField(timeName, caption + QStringLiteral(", время"));
        label->setBuddy(date);
        box->addWidget(label);
        auto* row = new QHBoxLayout;
        row->addWidget(date);
        row->addWidget(time);
        row->addStretch();
        box->addLayout(row);
        inputs->addLayout(box);
    };
    addInterval(QStringLiteral("Задайте начало периода"), "sDateEdit1", "sTimePicker1", dateEdit1_,
                timePicker1_);
    addInterval(QStringLiteral("Задайте окончание периода"), "sDateEdit2", "sTimePicker2",
                dateEdit2_, timePicker2_);

    auto* minimumBox = new QVBoxLayout;
    auto* minimumLabel = new QLabel(QStringLiteral("Минимальная длина цикла"));
    minTime_ = new QSpinBox;
    minTime_->setObjectName(QStringLiteral("seMinTime"));
    // The range goes first: a spin box starts with 0 to 99 and would cut a larger value. The lower
    // bound equals the initial value, so the operator can lengthen the minimum but not go below
    // kMinimumCycleSeconds.
    minTime_->setRange(kMinimumCycleSeconds, INT_MAX);
    minTime_->setValue(kMinimumCycleSeconds);
    minimumLabel->setBuddy(minTime_);
    minimumBox->addWidget(minimumLabel);
    auto* minimumRow = new QHBoxLayout;
    minimumRow->addWidget(minTime_);
    minimumRow->addWidget(new QLabel(QStringLiteral("сек.")));
    minimumRow->addStretch();
    minimumBox->addLayout(minimumRow);
    inputs->addLayout(minimumBox);

    show_ = new QPushButton(QStringLiteral("Показать данные"));
    show_->setObjectName(QStringLiteral("sBitBtn9"));
    inputs->addWidget(show_, 0, Qt::AlignBottom);
    inputs->addStretch();

    model_ = new RowsTableModel(PeriodColumns::Captions(), this);
    list_ = new QTableView;
    list_->setObjectName(QStringLiteral("lvLasts"));
    list_->setAccessibleName(QStringLiteral("Данные за период"));
    list_->setModel(model_);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setWordWrap(false);
    // Tab then moves on to the next widget instead of walking through the cells.
    list_->setTabKeyNavigation(false);
    list_->verticalHeader()->hide();
    list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 6);
    list_->setIconSize(RowMarksSize());
    PeriodColumns::SizeColumns(*list_);
    list_->installEventFilter(this);
    // The file name is given as a function, so it is formed from the session's results at the
    // moment of the call and not from those present while the page is being built.
    AddCsvExport(list_, [this] {
        return TableFileName(QStringLiteral("Данные за период"), session_.results());
    });
    layout->addWidget(list_, 1);

    auto* bottom = new QHBoxLayout;
    layout->addLayout(bottom);
    auto* totals = new QGridLayout;
    bottom->addLayout(totals);
    allTime_ = AddTotal(totals, 0, "deAllTime", QStringLiteral("Длительность периода"),
                        QStringLiteral("ч."));
    allCnt_ = AddTotal(totals, 1, "deAllCnt", QStringLiteral("Всего циклов"), {});
    sTime_ = AddTotal(totals, 2, "deSTime", QStringLiteral("Работа крана с грузом"),
                      QStringLiteral("ч."));
    stopCnt_ = AddTotal(totals, 3, "deStopCnt", QStringLiteral("Количество срабатываний ОГП"), {});
    sumNagruz_ = AddTotal(totals, 4, "deSumNagruz", QStringLiteral("Суммарная нагрузка за период"),
                          QStringLiteral("т."));

    auto* protocolBox = new QVBoxLayout;
    auto* protocolLabel = new QLabel(QStringLiteral("Протокол №5"));
    protocol_ = new QPushButton(QStringLiteral("Открыть"));
    protocol_->setObjectName(QStringLiteral("sBitBtn10"));
    protocol_->setAccessibleName(QStringLiteral("Открыть Протокол №5"));
    protocolLabel->setBuddy(protocol_);
    protocolPdf_ = new QPushButton(QStringLiteral("PDF…"));
    protocolPdf_->setObjectName(QStringLiteral("bProtocol5Pdf"));
    protocolPdf_->setAccessibleName(QStringLiteral("Сохранить Протокол №5 в формате PDF"));
    protocolPdf_->setToolTip(QStringLiteral("Сохранить Протокол №5 в файле формата PDF"));
    protocolBox->addStretch();
    protocolBox->addWidget(protocolLabel);
    auto* protocolButtons = new QHBoxLayout;
    protocolButtons->addWidget(protocol_);
    protocolButtons->addWidget(protocolPdf_);
    protocolBox->addLayout(protocolButtons);
    bottom->addStretch();
    bottom->addLayout(protocolBox);

    // A list of the previous reading must not be printed under the header of the next one.
    connect(&session_, &SessionModel::resultsChanged, this, &PeriodPage::ClearView);
    connect(&session_, &SessionModel::imageChanged, this, &PeriodPage::ClearView);
    connect(show_, &QPushButton::clicked, this, &PeriodPage::ShowPeriodData);
    connect(protocol_, &QPushButton::clicked, this, &PeriodPage::ProduceProtocol5);
    connect(protocolPdf_, &QPushButton::clicked, this, &PeriodPage::SaveProtocol5Pdf);
    // The mouse path to the viewer. Enter takes the other one, through eventFilter, and both meet
    // in RequestViewer.
    connect(list_, &QTableView::clicked, this,
            [this](const QModelIndex& index) { RequestViewer(index.row()); });
}

PeriodPage::~PeriodPage() = default;

// Reads the digits by position: "05032024" gives day 5, month 3, year 2024. Seven digits, or a
// date such as 31.02.2024, end in the same message, with the focus put on the offending field and
// nothing returned.
std::optional<DateTime> PeriodPage::ReadMoment(QLineEdit* date, const QTimeEdit* time) {
    const QString digits = DigitsOf(date->displayText());
    // Must precede the slicing below: with fewer digits the fixed positions would mix up day,
    // month and year.
    if (digits.size() == 8) {
        const int day = digits.left(2).toInt();
        const int month = digits.mid(2, 2).toInt();
        const int year = digits.mid(4, 4).toInt();
        if (DateExists(year, month, day))
            return MakeDateTime(
                {{year, month, day}, time->time().hour(), time->time().minute(), 0});
    }
    ShowFailure(this, Q(kNonExistentDateMessage));
    date->setFocus();
    return std::nullopt;
}

void PeriodPage::ShowPeriodData() {
    const Results& results = session_.results();
    if (!results.valid)
        return;
    // The end is read after the start has been accepted, so two wrong dates give one message,
    // about the start. Until both are accepted neither the model nor view_ is touched.
    const std::optional<DateTime> start = ReadMoment(dateEdit1_, timePicker1_);
    if (!start)
        return;
    const std::optional<DateTime> end = ReadMoment(dateEdit2_, timePicker2_);
    if (!end)
        return;

    const RecorderImage& image = session_.image();
    // One index per rebuild answers the has-operation question for every row; it refers to
    // the image's log, so it is not kept past this call.
    const OperationLogIndex index = OperationLogIndex::ForImage(image);
    // The namespace is spelled out because the member function of the same name hides the free
    // one. The result goes into a local first, so the old rows stay in place while the new ones
    // are computed.
    PeriodView next =
        kovl::ShowPeriodData(image, index, *start, *end, minTime_->value(), session_.locale());

    model_->Clear(); // the rows change under the model only while it shows none
    // Has to come between Clear and ShowRows: the model is given the rows of view_ itself, not
    // those of `next`, which is empty-handed after the move.
    view_ = std::move(next);
    // Set even if the interval held no cycles, so the protocol receives that empty view rather
    // than none.
    shown_ = true;
    model_->ShowRows(view_.lvLasts, [this](const PeriodRow& row, int column, int role) {
        return columns_.Cell(row, column, role);
    });
    ShowTotals();
}

// The totals arrive from the analysis as finished text; no number is formatted or rounded here.
void PeriodPage::ShowTotals() {
    allTime_->setText(Q(view_.deAllTime));
    allCnt_->setText(Q(view_.deAllCnt));
    sTime_->setText(Q(view_.deSTime));
    stopCnt_->setText(Q(view_.deStopCnt));
    sumNagruz_->setText(Q(view_.deSumNagruz));
}

// The model is emptied before view_ is replaced, the same order as in ShowPeriodData. The entered
// dates, times and minimum length are left alone, so the same interval can be asked of the next
// reading.
void PeriodPage::ClearView() {
    model_->Clear();
    view_ = PeriodView{};
    shown_ = false;
    for (QLineEdit* total : {allTime_, allCnt_, sTime_, stopCnt_, sumNagruz_})
        total->clear();
}

// Each bound is given as time, then date. An untouched date becomes an empty string instead of
// "__.__.____", while a half-typed one is passed as displayed, for example "05.__.____".
PeriodFieldTexts PeriodPage::FieldTexts() const {
    const auto dateText = [](const QLineEdit* edit) {
        return DigitsOf(edit->displayText()).isEmpty() ? std::string() : Utf8(edit->displayText());
    };
    return {Utf8(timePicker1_->text()), dateText(dateEdit1_), Utf8(timePicker2_->text()),
            dateText(dateEdit2_)};
}

std::optional<PeriodPage::Protocol5Request> PeriodPage::AskProtocol5() {
    const Results& results = session_.results();
    if (!results.valid)
        return std::nullopt;
    // specialist_ may hold no function, and calling an empty std::function throws, hence the test.
    // The view is passed by address, or as null when none was built, so the request is meant for
    // the current action and not for storing.
    const ReportContext context{
        results, session_.image(),  specialist_ ? specialist_() : SpecialistInfo{},
        "KOVL",  session_.locale(), shown_ ? &view_ : nullptr};
    // The context is built before the question because the proposed row limit is computed from it.
    const std::optional<QString> entered = CurrentPrompt().AskText(
        this, QString(), Q(kRowLimitPrompt), Q(ProposedProtocol5RowLimit(context)));
    // Cancelling ends the action here without a message. Text that was confirmed, even if empty,
    // goes on to ParseRowLimit.
    if (!entered)
        return std::nullopt;
    return Protocol5Request{context, ParseRowLimit(Utf8(*entered))};
}

void PeriodPage::ProduceProtocol5() {
    const std::optional<Protocol5Request> request = AskProtocol5();
    if (!request)
        return;
    const std::filesystem::path file = Protocol5FilePath(ToPath(programFolder_));
    // The interval fields are read after the row limit has been entered. A failed run is reported
    // and ends here, so the desktop is not asked to open a page that was not produced.
    if (const Outcome<Document> document =
            RunDocument(FieldTexts(), request->context, request->rowLimit, file);
        !document) {
        ShowFailure(this, Q(document.message()));
        return;
    }
    const QString page = FromPath(file);
    // The page has been produced by now, so a failure at this point concerns opening it.
    if (const Status opened = OpenWithDesktop(page); !opened)
        ShowFailure(this, QStringLiteral("Ошибка формирования:\n ") + Q(Protocol5Title()) +
                              QStringLiteral("\n") + Q(opened.message()));
}

// Takes the same fields, context and row limit as ProduceProtocol5 but needs no file path. An
// empty result means there is no reading or the user cancelled.
std::optional<Document> PeriodPage::BuildProtocol5Document() {
    const std::optional<Protocol5Request> request = AskProtocol5();
    if (!request)
        return std::nullopt;
    return BuildDocument(FieldTexts(), request->context, request->rowLimit);
}

void PeriodPage::SaveProtocol5Pdf() {
    // The document is complete before a target is asked for, so the row limit question comes first
    // and cancelling it also skips the save dialog.
    const std::optional<Document> document = BuildProtocol5Document();
    if (!document)
        return;
    const std::optional<QString> target = CurrentPrompt().AskSaveFile(
        this, QStringLiteral("Сохранение протокола РП"),
        QDir(programFolder_).filePath(QStringLiteral("Отчеты")), QStringLiteral("ПРОТОКОЛ №5"),
        QStringLiteral("Файл отчета (*.pdf)"), QStringLiteral("pdf"));
    if (!target)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const Status saved = WritePdfDocument(ToPath(*target), *document);
    // Override cursors form a stack, so each set needs its restore. It is done before the status
    // is looked at, so that a failure message does not appear under the wait cursor.
    QGuiApplication::restoreOverrideCursor();
    if (!saved)
        ShowFailure(this, Q(saved.message()));
}

// The table row is used directly as an index into view_.lvLasts, which holds as long as the table
// shows the rows in that order. With three rows, 0 to 2 pass; -1, the row of an invalid index, is
// refused.
void PeriodPage::RequestViewer(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= view_.lvLasts.size())
        return;
    const PeriodRow& entry = view_.lvLasts[static_cast<std::size_t>(row)];
    emit openViewerRequested(Q(entry.caption), entry.hasOperation);
}

// Sees the table's key presses before the table does. Return and the keypad's Enter are consumed
// even when there is no current row; other events go to the base class.
bool PeriodPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (list_->currentIndex().isValid())
                RequestViewer(list_->currentIndex().row());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kovl
