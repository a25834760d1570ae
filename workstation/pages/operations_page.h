#pragma once
// "Сервис" -> "Выбор операции": the operation boxes, each owning its bit of the requested
// operations in page 7 of the image (offset 173, copied to 174), the clock pickers of
// " Часы реального времени ", and the buttons that write: "Записать в ПСИ" and, with the start
// option "/d", "Записать в файл". The box "Изменить параметры программы" and the session's
// selection of that operation (which the editors follow) are kept equal both ways.

#include <QWidget>

#include <array>
#include <functional>

#include "config/service_operations.h"
#include "model/Structu.h"

class QAction;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QPushButton;
class QTimeEdit;

namespace kovl {

class SessionModel;

class OperationsPage : public QWidget {
    Q_OBJECT
  public:
    struct Options {
        bool showErase = false;      // the service mode shows "Удалить данные ..."
        bool showSaveToFile = false; // "/d"
    };
    // `pkrSave`: the action "Записать в ПСИ" its button carries. `correctNormalisation` runs
    // the normalisation correction dialog and tells whether it ended with OK.
    OperationsPage(SessionModel& session, QAction* pkrSave, Options options,
                   std::function<void(const QString&)> sendLabel,
                   std::function<bool()> correctNormalisation, QWidget* parent = nullptr);

    ServiceOperationChecks checks() const;
    // The clock pickers: the date and the hour and minute.
    CivilDate clockDate() const;
    int clockHour() const;
    int clockMinute() const;

    // Checks the box of `operation` as a click on it does (Alt+click on the page tabs).
    void CheckOperation(ServiceOperation operation);
    // After a successful write: all boxes unchecked and their bits cleared.
    void ClearOperations();

    QCheckBox* box(ServiceOperation operation) const;
    QPushButton* saveToFileButton() const { return saveToFile_; }

  signals:
    // " Паспорт крана " and " Регистратор параметров " may be edited.
    void passportEditableChanged(bool editable);
    void saveToFileRequested();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void BoxClicked(ServiceOperation operation, bool checked);
    // The bit of `operation` set or cleared in the image; the box's label sent.
    void StoreBit(ServiceOperation operation, bool checked);
    void SetBoxQuietly(ServiceOperation operation, bool checked);
    void ShowFromImage();
    void ProgramSelectionChanged(bool selected);
    void UpdateGroups();
    void SetClockToNow();

    SessionModel& session_;
    std::function<void(const QString&)> sendLabel_;
    std::function<bool()> correctNormalisation_;
    std::array<QCheckBox*, kServiceOperationBoxes.size()> boxes_{};
    QGroupBox* clock_ = nullptr;
    QTimeEdit* rtcTime_ = nullptr;
    QDateEdit* rtcDate_ = nullptr;
    QPushButton* pkrSave_ = nullptr;
    QPushButton* saveToFile_ = nullptr;
    bool syncing_ = false;
};

} // namespace kovl
