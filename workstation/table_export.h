#pragma once
// "Сохранить как CSV…" for the window's lists and tables: the header captions and the cell
// texts exactly as the list shows them, into a spreadsheet file (UTF-8 with a byte-order mark,
// ";" between fields, CR LF) that the operator names. The item is in the list's context menu
// (the menu key opens it too) and on Ctrl+Shift+S while the list has the focus.

#include <QString>

#include <functional>

#include "analysis/results.h"
#include "reports/csv_table.h"

class QAbstractItemModel;
class QAbstractItemView;
class QAction;
class QWidget;

namespace kovl {

inline constexpr const char* kSaveCsvCaption = "Сохранить как CSV…";

// The model's horizontal captions and the display text of every cell, row by row.
CsvTable TableOfModel(const QAbstractItemModel& model);

// `name` + " от " + date of reading + "  РП №" + recorder number, made safe as a file name
// the way the documents' names are.
QString TableFileName(const QString& name, const Results& results);

// Where the save dialog starts (the main window sets the program's "Отчеты" folder).
void SetTableExportFolder(const QString& folder);

// Asks for a file and writes the view's table there; a failed write says so and leaves any
// old file as it was. False when nothing was written (cancelled or failed).
bool SaveViewAsCsv(QWidget* parent, const QAbstractItemModel& model, const QString& proposedName);

// Puts the item into the view's context menu; its object name is the view's + "Csv".
QAction* AddCsvExport(QAbstractItemView* view, std::function<QString()> proposedName);

} // namespace kovl
