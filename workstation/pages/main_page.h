#pragma once
// The page "Главная": passport, recorder, last operations, reporting period, mode summary,
// normalisation table and the crane, winch and mechanism results. It only shows the texts of
// the session's Results, after every run of the pipeline; what the operator types into the
// passport fields goes back into the same Results.

#include <QWidget>

#include <string>
#include <vector>

#include "analysis/results.h"

class QLabel;
class QLineEdit;
class QTreeWidget;
class QTabWidget;
class QGridLayout;
class QGroupBox;

namespace kovl {

class SessionModel;

class MainPage : public QWidget {
    Q_OBJECT
  public:
    // The session outlives the page.
    explicit MainPage(SessionModel& session, QWidget* parent = nullptr);

    // Puts every text of the working model into the fields and tables.
    void ShowResults();
    // The installation date field, edited under the window's rule.
    QLineEdit* installationDateField() const { return regSetup_; }
    // The ОТК check date field, edited under its own rule.
    QLineEdit* otkDateField() const { return otkSetup_; }
    // " Паспорт крана " and " Регистратор параметров " open for editing (the operation
    // "Изменить идентификационную информацию").
    void SetPassportEditable(bool editable);

  signals:
    // The operator finished typing a date into the installation date field.
    void installationDateEntered(const QString& text);
    void otkDateEntered(const QString& text);

  private:
    struct Bound {
        QLineEdit* edit;
        std::string Results::*member;
    };

    QLineEdit* AddField(QGridLayout* grid, int row, int column, const char* name,
                        const QString& label, std::string Results::*member, int maxLength,
                        bool editable);
    QGroupBox* BuildPassport();
    QGroupBox* BuildRecorder();
    QGroupBox* BuildLastOperations();
    QGroupBox* BuildPeriod();
    QWidget* BuildTables();
    QGroupBox* BuildCraneResults();
    QGroupBox* BuildWinchResults();
    static void FillCaptionedRows(QTreeWidget* list, const std::vector<CaptionedRow>& rows);

    Results* results_;
    std::vector<Bound> bound_;
    QLineEdit* regSetup_ = nullptr;
    QLineEdit* otkSetup_ = nullptr;
    QGroupBox* passport_ = nullptr;
    QGroupBox* recorder_ = nullptr;
    QLabel* version_ = nullptr;
    QTreeWidget* gruz_ = nullptr;
    QTreeWidget* calibr_ = nullptr;
    QTreeWidget* common_ = nullptr;
    QTreeWidget* com2_ = nullptr;
    QTreeWidget* common3_ = nullptr;
    QTabWidget* winchTabs_ = nullptr;
};

} // namespace kovl
