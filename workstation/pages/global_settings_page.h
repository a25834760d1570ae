#pragma once
// "Глобальные настройки" under "Дополнительно...": the global settings form on page 5 of the
// image in memory. Its apply also stores the preliminary stop and the filters as the port
// settings form shows them, and selects "Изменить параметры программы".

#include "workstation/pages/settings_page.h"

#include <functional>

#include "config/settings_form.h"

namespace kovl {

class GlobalSettingsForm;

class GlobalSettingsPage : public SettingsPage {
    Q_OBJECT
  public:
    // `portControls` adds the port settings form's fields to the settings applied.
    GlobalSettingsPage(SessionModel& session, std::function<void(SettingsForm&)> portControls,
                       QWidget* parent = nullptr);

    GlobalSettingsForm* form() const { return form_; }

  protected:
    void ShowImage() override;
    void SetFormEditable(bool editable) override;

  private:
    void Apply();

    std::function<void(SettingsForm&)> portControls_;
    GlobalSettingsForm* form_ = nullptr;
};

} // namespace kovl
