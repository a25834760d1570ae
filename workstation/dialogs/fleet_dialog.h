#pragma once
// "Сводка по парку": the recordings of a folder (and its subfolders) in one sortable table, worst
// first, filled in the background while a progress bar counts the files; the window stays
// usable meanwhile. A double-click (or Enter) on a row opens that recording in the main window;
// "Сохранить" writes the table as shown to a CSV or HTML file.

#include <QDialog>
#include <QFutureWatcher>
#include <QString>

#include <string>
#include <vector>

#include "analysis/fleet.h"
#include "analysis/format.h"
#include "model/outcome.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace kovl {

class FleetTableModel;

class FleetDialog : public QDialog {
    Q_OBJECT

  public:
    explicit FleetDialog(LocaleFormat locale, QWidget* parent = nullptr);
    ~FleetDialog() override;

    // Reads the recordings below `folder`; a run still going is stopped first.
    void Start(const QString& folder);
    // Asks for a folder through the prompt (starting at the last one) and starts on it.
    bool ChooseFolder();
    // The rows as the table shows them now, in its order, written as CSV or, for a name ending
    // in .html or .htm, as an HTML page.
    Status SaveTo(const QString& path) const;

    bool running() const;
    QString folder() const { return folder_; }
    FleetTableModel* model() const { return model_; }
    QSortFilterProxyModel* proxy() const { return proxy_; }
    QTableView* table() const { return table_; }

    // Where a folder choice starts when nothing was chosen yet.
    void SetStartFolder(const QString& folder) { startFolder_ = folder; }

  signals:
    void openRequested(const QString& path);
    // The last file of a run is in the table (or the run found nothing, or failed).
    void finished();

  private:
    void Stop();
    void FilesFound();
    void ShowProgress();
    void RunFinished();
    void OpenRow(const QModelIndex& index);
    void SaveClicked();
    std::vector<FleetRow> ShownRows() const;

    LocaleFormat locale_;
    QString folder_;
    QString startFolder_;
    FleetTableModel* model_ = nullptr;
    QSortFilterProxyModel* proxy_ = nullptr;
    QTableView* table_ = nullptr;
    QLineEdit* folderField_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* progressText_ = nullptr;
    QPushButton* open_ = nullptr;
    QPushButton* save_ = nullptr;
    struct Found {
        std::vector<FleetInput> inputs;
        std::string refusal; // the message when the folder cannot be searched
    };
    // One pair per run, deleted when the run is stopped, so nothing of an old run arrives late.
    QFutureWatcher<Found>* finding_ = nullptr;
    QFutureWatcher<FleetRow>* reading_ = nullptr;
    std::vector<FleetInput> inputs_;
};

} // namespace kovl
