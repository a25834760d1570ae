#pragma once
// The page "Режимы": the tabs "Режим №1".."Режим №4" over one mode editor, "Применить" and
// "Отменить", and the service access panel that opens the service groups. A mode is shown
// from page n of the image in memory when its tab is chosen, when the page becomes visible and
// on "Отменить"; an apply writes page n back.

#include <functional>

#include "workstation/pages/settings_page.h"

class QPushButton;
class QTabBar;

namespace kovl {

class ModeEditorForm;
class ServiceAccessPanel;

class ModesPage : public SettingsPage {
    Q_OBJECT
  public:
    // `access` (owned by the page from now on; may be null) is placed in "Дополнительные
    // параметры"; `serviceMode` ("/Vrirwze") shows the service groups at once instead. `sendLabel`
    // sends a test-monitor label.
    ModesPage(SessionModel& session, ServiceAccessPanel* access, bool serviceMode,
              std::function<void(const QString&)> sendLabel, QWidget* parent = nullptr);

    ModeEditorForm* form() const { return form_; }
    // 0..3 for "Режим №1".."Режим №4": the simulated device works on the chosen mode.
    int currentMode() const;

  signals:
    void modeTabChanged(int mode);

  protected:
    void ShowImage() override;
    void SetFormEditable(bool editable) override;

  private:
    void ApplyMode(bool shiftHeld);
    void ClearModeInUse(int mode);

    std::function<void(const QString&)> sendLabel_;
    QTabBar* tabs_ = nullptr;
    ModeEditorForm* form_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace kovl
