/*
 * Lists the working cycles and limiter trips of the current results and opens a modal viewer for a
 * chosen row. Refresh refills both lists whenever the session reports new results. A click, or
 * Enter through the event filter, goes to the OpenViewerFor that takes a list and a row, which
 * checks the row and passes its caption to the second overload. That one finds the matching record
 * in the recorder image and runs the viewer, so rows of other lists can enter there directly.
 */
#include "workstation/pages/operational_page.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>

#include "analysis/operation_view.h"
#include "qtui/rows_table_model.h"
#include "workstation/dialogs/operation_viewer.h"
#include "workstation/session_model.h"
#include "workstation/table_export.h"

namespace kovl {

OperationalPage::OperationalPage(SessionModel& session, QWidget* parent)
    : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("OperationalPage"));

    // Both models must exist before MakeList, which attaches them to the views and then sizes the
    // columns.
    lastModel_ = new RowsTableModel(OperationalColumns::Captions(), this);
    stopModel_ = new RowsTableModel(OperationalColumns::Captions(), this);

    auto* cyclesBox = new QGroupBox(QStringLiteral(" Рабочие циклы "));
    auto* cyclesLayout = new QVBoxLayout(cyclesBox);
    last_ = MakeList("lvLast", QStringLiteral("Рабочие циклы"), lastModel_);
    cyclesLayout->addWidget(last_);

    auto* stopsBox = new QGroupBox(QStringLiteral(" Срабатывания ограничителя "));
    auto* stopsLayout = new QVBoxLayout(stopsBox);
    stop_ = MakeList("lvStop", QStringLiteral("Срабатывания ограничителя"), stopModel_);
    stopsLayout->addWidget(stop_);

    auto* lastPage = new QWidget;
    lastPage->setObjectName(QStringLiteral("tsLastCycles"));
    auto* lastLayout = new QVBoxLayout(lastPage);
    // The stretch factors share the height 3 to 2: of 500 free pixels the cycles get about 300 and
    // the stops 200, as far as minimum sizes allow.
    lastLayout->addWidget(cyclesBox, 3);
    lastLayout->addWidget(stopsBox, 2);

    subPages_ = new QTabWidget;
    subPages_->setObjectName(QStringLiteral("pcOperational"));
    subPages_->addTab(lastPage, QStringLiteral("Последние циклы "));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(subPages_);
    // Set only after the layouts have put both lists under this page, since Qt needs the two
    // widgets to be in the same window.
    setTabOrder(last_, stop_);
    connect(&session_, &SessionModel::resultsChanged, this, &OperationalPage::Refresh);
}

OperationalPage::~OperationalPage() = default;

QTableView* OperationalPage::MakeList(const char* name, const QString& accessibleName,
                                      RowsTableModel* model) {
    auto* list = new QTableView;
    list->setObjectName(QString::fromLatin1(name));
    list->setAccessibleName(accessibleName);
    list->setModel(model);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setShowGrid(false);
    list->setWordWrap(false);
    // Tab leaves the list; the arrows move within it.
    list->setTabKeyNavigation(false);
    list->setIconSize(RowMarksSize());

    // Thousands of rows: every row the same height, nothing measured per row.
    QHeaderView* rows = list->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // The row height follows the font: a text height of 16 pixels gives rows of 22.
    rows->setDefaultSectionSize(list->fontMetrics().height() + 6);
    rows->hide();

    QHeaderView* columns = list->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setHighlightSections(false);
    OperationalColumns::SizeColumns(*list);

    // The file name is built by a callback that reads the session's results when it is called, so
    // it is not fixed to the data present at construction.
    AddCsvExport(
        list, [this, accessibleName] { return TableFileName(accessibleName, session_.results()); });
    connect(list, &QTableView::clicked, this,
            [this, list](const QModelIndex& index) { OpenViewerFor(list, index.row()); });
    // The page filters the list's key events, which is how eventFilter gets to see Enter before
    // the view does.
    list->installEventFilter(this);
    return list;
}

void OperationalPage::Refresh() {
    // A mode matched in the previous data says nothing about this one.
    lastCycleMode_ = 0;
    const Results& results = session_.results();
    // One formatter serves both lists, so cycles and stops are drawn by the same columns_ object.
    const auto cell = [this](const OperationalRow& row, int column, int role) {
        return columns_.Cell(row, column, role);
    };
    lastModel_->ShowRows(results.lvLast, cell);
    stopModel_->ShowRows(results.lvStop, cell);
}

bool OperationalPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == last_ || watched == stop_)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OpenSelected(static_cast<QTableView*>(watched));
            // Returning true consumes the key, so the view does not handle it as well; other keys
            // go on to the base class.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OperationalPage::OpenSelected(QTableView* list) {
    // The lists allow a single selected row, so the first entry is the whole selection; with
    // nothing selected Enter does nothing.
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    if (!selected.isEmpty())
        OpenViewerFor(list, selected.front().row());
}

void OperationalPage::OpenViewerFor(QTableView* list, int row) {
    if (!session_.results().valid)
        return;
    const Results& results = session_.results();
    const std::vector<OperationalRow>* rows =
        list == last_ ? &results.lvLast : (list == stop_ ? &results.lvStop : nullptr);
    // The row must be one the list shows and the results still hold.
    const QAbstractItemModel* model = list == nullptr ? nullptr : list->model();
    // Both bounds are needed because the view and the results hold separate row counts: with 10
    // rows shown and 8 in the results, row 9 passes the first bound and is stopped by the second.
    // The negative test must precede the cast, which would turn -1 into a huge index.
    if (rows == nullptr || model == nullptr || row < 0 || row >= model->rowCount() ||
        static_cast<std::size_t>(row) >= rows->size())
        return;
    const OperationalRow& listed = (*rows)[static_cast<std::size_t>(row)];
    OpenViewerFor(listed.caption, listed.hasOperation);
}

void OperationalPage::OpenViewerFor(std::string_view caption, bool hasOperation) {
    const bool valid = session_.results().valid;
    // A row without a time stands for no record; matching it would take the mode of
    // whatever empty slot compares equal.
    if (!valid || caption.empty())
        return;
    const RecorderImage& image = session_.image();
    // lastCycleMode_ links successive openings, so what a stop row shows can depend on the cycle
    // opened before it; Refresh resets it to 0.
    const std::optional<OperationTarget> target = FindViewerTarget(image, caption, lastCycleMode_);
    if (!ViewerMayOpen(valid, caption, hasOperation, target.has_value()))
        return;

    // The viewer lives on the stack and is destroyed when this function returns, so a runner must
    // not keep the reference it is given.
    OperationViewer viewer(BuildOperationView(image, target->stamp, target->modeText), this);
    viewer.setModal(true);
    if (viewerRunner_) {
        // show() returns at once, leaving the runner to drive the dialog; exec() blocks here until
        // the operator closes it.
        viewer.show();
        viewerRunner_(viewer);
    } else {
        viewer.exec();
    }
}

} // namespace kovl
