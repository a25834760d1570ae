#pragma once
// The sub-page "Данные за период" of "Оперативные данные": the operator chooses an interval and
// a minimum cycle length, the page lists the cycles of that interval with its totals, opens the
// operation viewer from a row and produces protocol No 5 from what it shows.
//
// A date field must hold a whole, existing date when "Показать данные" is pressed: an empty,
// half-typed or impossible date is refused with "Неверная дата" and the view stays as it was.
// An empty field has no natural moment (the records' clock may be anything), and a guessed
// bound would print a meaningless period length in the protocol.

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "analysis/period_view.h"
#include "analysis/results.h"
#include "model/Structu.h"
#include "model/recorder_image.h"
#include "reports/document_runner.h"
#include "reports/protocol5.h"
#include "reports/report_context.h"
#include "workstation/pages/list_columns.h"

class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class QTimeEdit;

namespace kovl {

class RowsTableModel;
class SessionModel;

class PeriodPage : public QWidget {
    Q_OBJECT

  public:
    // The session and the specialist are read at the moment of each action; the program folder
    // receives the protocol's page file. The session outlives the page.
    PeriodPage(SessionModel& session, std::function<SpecialistInfo()> specialist,
               QString programFolder, QWidget* parent = nullptr);
    ~PeriodPage() override;

    // The view of the last accepted "Показать данные" (empty before the first, and again after
    // the session's image or results change: it belonged to the reading it was built from).
    const PeriodView& View() const { return view_; }
    // The four interval fields as they are shown now.
    PeriodFieldTexts FieldTexts() const;

  public slots:
    void ShowPeriodData();
    void ProduceProtocol5();
    // The same document saved as PDF, where the operator chooses.
    void SaveProtocol5Pdf();

  signals:
    // A row was clicked or Enter was pressed on it; the operational page decides whether the
    // viewer may open.
    void openViewerRequested(const QString& caption, bool hasOperation);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::optional<DateTime> ReadMoment(QLineEdit* date, const QTimeEdit* time);
    void RequestViewer(int row);
    void ShowTotals();
    void ClearView();
    // What protocol No 5 is made of and the row limit the user entered; nothing without a
    // reading or when the user cancels.
    struct Protocol5Request {
        ReportContext context;
        int rowLimit;
    };
    std::optional<Protocol5Request> AskProtocol5();
    std::optional<Document> BuildProtocol5Document();

    SessionModel& session_;
    std::function<SpecialistInfo()> specialist_;
    QString programFolder_;

    PeriodView view_;
    bool shown_ = false; // a view has been built

    QLineEdit* dateEdit1_ = nullptr;
    QTimeEdit* timePicker1_ = nullptr;
    QLineEdit* dateEdit2_ = nullptr;
    QTimeEdit* timePicker2_ = nullptr;
    QSpinBox* minTime_ = nullptr;
    QPushButton* show_ = nullptr;
    QTableView* list_ = nullptr;
    PeriodColumns columns_;
    RowsTableModel* model_ = nullptr;
    QLineEdit* allTime_ = nullptr;
    QLineEdit* allCnt_ = nullptr;
    QLineEdit* sTime_ = nullptr;
    QLineEdit* stopCnt_ = nullptr;
    QLineEdit* sumNagruz_ = nullptr;
    QPushButton* protocol_ = nullptr;
    QPushButton* protocolPdf_ = nullptr;
};

} // namespace kovl
