#pragma once
// The page "Оперативные данные": the last working cycles (lvLast) and limiter trips (lvStop),
// and the operation viewer opened from them. The main window adds the period sub-page.

#include <QWidget>

#include <functional>
#include <string_view>

#include "analysis/results.h"
#include "model/recorder_image.h"
#include "workstation/pages/list_columns.h"

class QTabWidget;
class QTableView;

namespace kovl {

class RowsTableModel;
class SessionModel;
class OperationViewer;

class OperationalPage : public QWidget {
    Q_OBJECT

  public:
    // The session outlives the page.
    explicit OperationalPage(SessionModel& session, QWidget* parent = nullptr);
    ~OperationalPage() override;

    // After each run of the pipeline: both lists show the rows of the new results.
    void Refresh();

    QTabWidget* SubPages() const { return subPages_; }
    QTableView* LastList() const { return last_; }
    QTableView* StopList() const { return stop_; }

    // Opens the viewer for a row of lvLast or lvStop when the data and the row allow it.
    void OpenViewerFor(QTableView* list, int row);
    // The same for a row of another list (the period list).
    void OpenViewerFor(std::string_view caption, bool hasOperation);

    // Runs instead of the modal exec() while set: the viewer is shown, handed over, and
    // released when the runner returns. For tests.
    void SetViewerRunner(std::function<void(OperationViewer&)> runner) {
        viewerRunner_ = std::move(runner);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QTableView* MakeList(const char* name, const QString& accessibleName, RowsTableModel* model);
    void OpenSelected(QTableView* list);

    SessionModel& session_;
    std::function<void(OperationViewer&)> viewerRunner_;
    QTabWidget* subPages_ = nullptr;
    QTableView* last_ = nullptr;
    QTableView* stop_ = nullptr;
    OperationalColumns columns_;
    RowsTableModel* lastModel_ = nullptr;
    RowsTableModel* stopModel_ = nullptr;
    // The mode of the last cycle record a row was matched to; a stop record shows it.
    int lastCycleMode_ = 0;
};

} // namespace kovl
