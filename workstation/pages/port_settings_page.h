#pragma once
// "Дополнительные настройки" under "Сервис": the port settings form on page 5 of the image in
// memory, editable only while "Изменить параметры программы" is selected.

#include "workstation/pages/settings_page.h"

#include <functional>

namespace kovl {

class PortSettingsForm;

class PortSettingsPage : public SettingsPage {
    Q_OBJECT
  public:
    PortSettingsPage(SessionModel& session, std::function<void(const QString&)> sendLabel,
                     QWidget* parent = nullptr);

    PortSettingsForm* form() const { return form_; }

  protected:
    void ShowImage() override;
    void SetFormEditable(bool editable) override;

  private:
    void Apply();

    PortSettingsForm* form_ = nullptr;
};

} // namespace kovl
