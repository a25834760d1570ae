#pragma once
// The page "Главная": passport, recorder, last operations, reporting period, mode summary,
// normalisation table and the crane, winch and mechanism results. It only shows the texts of
// the session's Results, after every run of the pipeline; what the operator types into the
// passport fields goes back into the same Results.
//
// Two columns in a splitter: the identification groups on the left (scrolling on their own when
// the window is low), the tables and results on the right. Fields and columns are as wide as
// their texts need by the font in use, so a 1280-pixel window shows the page without
// horizontal scrolling; the rest of the width goes to the long passport texts.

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
class QSplitter;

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

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    struct Bound {
        QLineEdit* edit;
        std::string Results::*member;
    };

    // `sample` is the widest text the field is sized for; longer ones scroll in the field and
    // show whole in its tooltip.
    QLineEdit* AddField(QGridLayout* grid, int row, int column, const char* name,
                        const QString& label, std::string Results::*member, int maxLength,
                        bool editable, const QString& sample);
    QGroupBox* BuildPassport();
    QGroupBox* BuildRecorder();
    QGroupBox* BuildLastOperations();
    QGroupBox* BuildPeriod();
    QWidget* BuildTables();
    QGroupBox* BuildCraneResults();
    QGroupBox* BuildWinchResults();
    static void FillCaptionedRows(QTreeWidget* list, const std::vector<CaptionedRow>& rows);
    // The winch tab the monitoring switch asks for ("Лебёдки (M)" in place of "Лебёдки" when
    // the winches are monitored) shown and selected; "Механизмы" only with the mechanisms.
    void ShowMonitoredTabs();
    // Every column but the last as wide as its header and cells; the last takes the rest.
    static void FitColumns(QTreeWidget* list);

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
    QSplitter* columns_ = nullptr;
    bool columnsPlaced_ = false;
};

} // namespace kovl
