#pragma once
// "Конфигурация портов Ввода-Вывода" under "Дополнительно...": the I/O ports form on page 5 of
// the image in memory. A successful apply selects "Изменить параметры программы".

#include "workstation/pages/settings_page.h"

namespace kovl {

class IoPortsForm;

class IoPortsPage : public SettingsPage {
    Q_OBJECT
  public:
    explicit IoPortsPage(SessionModel& session, QWidget* parent = nullptr);

    IoPortsForm* form() const { return form_; }

  protected:
    void ShowImage() override;
    void SetFormEditable(bool editable) override;

  private:
    void Apply();

    IoPortsForm* form_ = nullptr;
};

} // namespace kovl
