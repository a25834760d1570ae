/*
 * Hangs a menu of report kinds on each toolbar button and turns a choice into a document that is
 * viewed, printed or saved. Menu items and plain clicks both end in Run, which passes the kind and
 * the action to ProduceReport. There the results are checked, a row limit is asked where the kind
 * needs one, and the context is put together. PDF then branches off with a document built in
 * memory; the other actions share one written to a fixed temporary path, so each such run replaces
 * the file of the one before.
 */
#include "workstation/report_controller.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QPrinter>
#include <QShortcut>
#include <QTextDocument>
#include <QToolButton>

#include <utility>

#include "model/atomic_file.h"
#include "model/bytes.h"
#include "model/cp1251.h"
#include "qtui/desktop_opener.h"
#include "qtui/prompt.h"
#include "qtui/text_conversion.h"
#include "reports/document_runner.h"
#include "reports/qt/pdf_document.h"

namespace kovl {
namespace {

constexpr const char* kSaveTitle = "Сохранение протокола РП";
constexpr const char* kSaveFilter = "Файл отчета (*.html)";
constexpr const char* kPdfSaveFilter = "Файл отчета (*.pdf)";
constexpr const char* kReportsFolder = "Отчеты";

} // namespace

// The results and image sources are called without a test and must be set; specialist, resource
// and sendLabel may be empty.
ReportController::ReportController(QWidget* window, Sources sources)
    : QObject(window), window_(window), sources_(std::move(sources)) {}

// Gives the same path on each call, which lets SaveDocument remove the file that ProduceReport
// wrote.
QString ReportController::TemporaryReportPath() const {
    return QDir(QDir::tempPath()).filePath(QString::fromLatin1(kTempReportFileName));
}

// Only the PDF button may be null; the other three are used unconditionally.
void ReportController::Attach(QToolButton* preview, QToolButton* print, QToolButton* save,
                              QToolButton* pdf) {
    AttachButton(preview, View, "PopMenuView");
    AttachButton(print, Print, "PopMenuPrint");
    AttachButton(save, Save, "PopMenuSave");
    if (pdf)
        AttachButton(pdf, SavePdf, "PopMenuPdf");
}

// The action number does three jobs: it picks the slot in menus_, forms the object names and tells
// Run what to do.
void ReportController::AttachButton(QToolButton* button, int action, const char* menuName) {
    auto* menu = new QMenu(window_);
    menu->setObjectName(QString::fromLatin1(menuName));
    // Qt menus do not show the tooltips of their items unless told to.
    menu->setToolTipsVisible(true);
    for (const ReportKindInfo& info : kReportKinds) {
        const int tag = static_cast<int>(info.kind);
        auto* item = menu->addAction(Q(info.menuCaption));
        // The action counts from one in the name: action 0 with a kind of value 2 gives
        // "MenuItem12".
        item->setObjectName(QStringLiteral("MenuItem%1%2").arg(action + 1).arg(tag));
        item->setData(tag);
        item->setStatusTip(Q(info.menuHint));
        item->setToolTip(Q(info.menuHint));
        connect(item, &QAction::triggered, this,
                [this, kind = info.kind, action] { Run(kind, action); });
    }
    menus_.at(static_cast<std::size_t>(action)) = menu;
    button->setMenu(menu);
    // Splits the button: the arrow opens the menu, while a click on the body runs Protocol2 at
    // once.
    button->setPopupMode(QToolButton::MenuButtonPopup);
    connect(button, &QToolButton::clicked, this,
            [this, action] { Run(ReportKind::Protocol2, action); });
    auto* opener = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Down), button);
    // Limits Alt+Down to the button that has the focus. With a wider context the same keys on
    // several buttons would be ambiguous, and Qt would open none of the menus.
    opener->setContext(Qt::WidgetShortcut);
    connect(opener, &QShortcut::activated, button, &QToolButton::showMenu);
}

// ProduceReport returns nothing, so the label is also sent after a failure or when there were no
// valid results.
void ReportController::Run(ReportKind kind, int action) {
    ProduceReport(kind, action);
    // The monitor hears of a viewed or saved document even when the operator cancelled.
    if (action != Print && sources_.sendLabel)
        sources_.sendLabel(QStringLiteral("OPER_SAVE"));
}

void ReportController::ProduceReport(ReportKind kind, int action) {
    const Results& results = sources_.results();
    if (!results.valid)
        return;
    const ReportKindInfo& info = ReportKindDetails(kind);
    // Stays 0 for kinds that do not ask for a limit.
    int rowLimit = 0;
    if (AsksRowLimit(kind)) {
        const std::optional<QString> entered = CurrentPrompt().AskText(
            window_, Q(info.documentName), Q(kRowLimitPrompt), Q(ProposedRowLimit(results)));
        if (!entered)
            return;
        rowLimit = ParseRowLimit(Utf8(*entered));
    }
    ReportContext context{results,
                          sources_.image(),
                          sources_.specialist ? sources_.specialist() : SpecialistInfo{},
                          Utf8(sources_.applicationTitle),
                          sources_.locale,
                          nullptr};
    // Declared outside the block because the context keeps a pointer to it, which must hold until
    // the document is built.
    std::optional<ResourceAssessment> resource;
    if (kind == ReportKind::Resource && sources_.resource) {
        resource = sources_.resource();
        context.resource = &*resource;
    }
    // A PDF is rendered from the document in memory: the page file is not touched.
    if (action == SavePdf)
        return SavePdfDocument(BuildDocument(kind, context, rowLimit));
    const QString temporary = TemporaryReportPath();
    QFile::remove(temporary); // a stale or foreign file there must not survive; failure is fine
    // The document comes back in memory and also lies in the temporary file: viewing opens the
    // file, while printing and saving work from the bytes.
    const Outcome<Document> document = RunDocument(kind, context, rowLimit, ToPath(temporary));
    if (!document)
        return ShowFailure(window_, Q(document.message()));
    const std::string_view bytes = document.value().Bytes();
    const QString title = Q(document.value().title);

    switch (action) {
    // The file is left in place afterwards, since the program that shows it may read it after this
    // call has returned.
    case View:
        if (Status opened = OpenWithDesktop(temporary); !opened)
            Fail(title, opened.message());
        break;
    case Print:
        if (Status printed = PrintDocument(bytes); !printed)
            Fail(title, printed.message());
        break;
    case Save:
        SaveDocument(title, bytes);
        break;
    default:
        break;
    }
}

// A cancelled printer dialog counts as success, so the operator gets no error for it. The bytes
// are Windows-1251 and are decoded before Qt parses them as HTML.
Status ReportController::PrintDocument(std::string_view bytes) {
    QPrinter printer(QPrinter::HighResolution);
    if (!CurrentPrompt().AskPrinter(window_, printer))
        return Success();
    QTextDocument document;
    document.setHtml(FromCp1251(bytes));
    document.print(&printer);
    // Printing returns no result of its own, so the printer's state is the only sign of failure.
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        return Failure{FailureKind::Other, "Документ не напечатан."};
    return Success();
}

void ReportController::SaveDocument(const QString& title, std::string_view bytes) {
    const std::optional<QString> target = CurrentPrompt().AskSaveFile(
        window_, Q(kSaveTitle), QDir(sources_.programFolder).filePath(Q(kReportsFolder)),
        Q(ProposedReportFileName(Utf8(title))), Q(kSaveFilter), QStringLiteral("html"));
    if (!target)
        return; // the temporary file stays where it is
    // Written beside the target and renamed over it: a failed save never costs the old file, a
    // link keeps leading to the saved document, and a device or pipe is never written to.
    if (const Status saved = WriteFileAtomically(ToPath(*target), TextBytes(bytes)); !saved) {
        ShowFailure(window_, Q(saved.message()));
        return;
    }
    // Reached only after a successful save; a cancelled or failed one leaves the temporary file.
    // lastSaved_ likewise keeps the previous path until a save succeeds.
    QFile::remove(TemporaryReportPath());
    lastSaved_ = *target;
}

// The target is asked before the slow layout, so cancelling costs no wait. No temporary file is
// removed here, as this branch writes none.
void ReportController::SavePdfDocument(const Document& document) {
    const std::optional<QString> target = CurrentPrompt().AskSaveFile(
        window_, Q(kSaveTitle), QDir(sources_.programFolder).filePath(Q(kReportsFolder)),
        Q(ProposedReportFileName(document.title)), Q(kPdfSaveFilter), QStringLiteral("pdf"));
    if (!target)
        return;
    // A long document takes a few seconds to lay out.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const Status saved = WritePdfDocument(ToPath(*target), document);
    // Override cursors stack, so each set needs one restore. It comes before the failure message,
    // which would otherwise appear under the wait cursor.
    QGuiApplication::restoreOverrideCursor();
    if (!saved) {
        ShowFailure(window_, Q(saved.message()));
        return;
    }
    lastSaved_ = *target;
}

// Used when viewing or printing fails. The message has three lines: the heading, the document's
// title after a space, and the reason, such as "Документ не напечатан."
void ReportController::Fail(const QString& title, const std::string& reason) {
    ShowFailure(window_, QStringLiteral("Ошибка формирования:\n ") + title + QStringLiteral("\n") +
                             Q(reason));
}

} // namespace kovl
