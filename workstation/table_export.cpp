/*
 * Turns an item view's model into a CSV file when its menu action fires. The triggered handler
 * obtains a proposed name and calls SaveViewAsCsv, which asks for a target, flattens the model
 * through TableOfModel and writes the text atomically. The dialogs share one start folder, so
 * SetTableExportFolder has to run before the first save for it to take effect.
 */
#include "workstation/table_export.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QDir>

#include <utility>

#include "model/atomic_file.h"
#include "model/bytes.h"
#include "qtui/prompt.h"
#include "qtui/text_conversion.h"
#include "reports/report_kind.h"

namespace kovl {
namespace {

// Stays an empty string until SetTableExportFolder assigns it.
QString& ExportFolder() {
    static QString folder;
    return folder;
}

} // namespace

CsvTable TableOfModel(const QAbstractItemModel& model) {
    CsvTable table;
    const int columns = model.columnCount();
    for (int column = 0; column < columns; ++column)
        table.header.push_back(Utf8(model.headerData(column, Qt::Horizontal).toString()));
    // Only top-level rows are visited; children of a tree model are left out. Every row gets as
    // many cells as the header.
    for (int row = 0; row < model.rowCount(); ++row) {
        std::vector<std::string> cells;
        cells.reserve(static_cast<std::size_t>(columns));
        for (int column = 0; column < columns; ++column)
            cells.push_back(Utf8(model.index(row, column).data(Qt::DisplayRole).toString()));
        table.rows.push_back(std::move(cells));
    }
    return table;
}

QString TableFileName(const QString& name, const Results& results) {
    return Q(ProposedReportFileName(Utf8(name) + " от " + results.eDateCheck + "  РП №" +
                                    results.eRegNum));
}

void SetTableExportFolder(const QString& folder) {
    ExportFolder() = folder;
}

bool SaveViewAsCsv(QWidget* parent, const QAbstractItemModel& model, const QString& proposedName) {
    const std::optional<QString> target = CurrentPrompt().AskSaveFile(
        parent, QStringLiteral("Сохранение таблицы"), ExportFolder(), proposedName,
        QStringLiteral("Таблица CSV (*.csv)"), QStringLiteral("csv"));
    if (!target)
        return false;
    // The model is read after the dialog closes, so cancelling costs no export.
    const std::string text = CsvText(TableOfModel(model));
    if (const Status saved = WriteFileAtomically(ToPath(*target), TextBytes(text)); !saved) {
        ShowFailure(parent, Q(saved.message()));
        return false;
    }
    return true;
}

QAction* AddCsvExport(QAbstractItemView* view, std::function<QString()> proposedName) {
    auto* action = new QAction(QString::fromUtf8(kSaveCsvCaption), view);
    action->setObjectName(view->objectName() + QStringLiteral("Csv"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    // Limits the keys to the focused view; with the default window-wide context, two exporting
    // views in one window would make the shortcut ambiguous.
    action->setShortcutContext(Qt::WidgetShortcut);
    // Model and name are looked up at each trigger, so the model may be set or replaced after this
    // call.
    QObject::connect(action, &QAction::triggered, view, [view, name = std::move(proposedName)] {
        if (view->model() != nullptr)
            SaveViewAsCsv(view, *view->model(), name ? name() : QString());
    });
    view->addAction(action);
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    return action;
}

} // namespace kovl
