#pragma once
// The interface port settings of both programs: the preliminary stop duration, the two
// filters, the RS-232/RS-485 and LIN output ports, "По умолчанию" and "Применить" (the
// workstation's "Дополнительные настройки", the service tool's "Настройки", which also shows
// the polling interval).

#include <QWidget>

#include <string_view>

#include "config/port_settings.h"
#include "config/widgets/settings_bindings.h"
#include "model/bytes.h"

class QGroupBox;
class QHBoxLayout;
class QPushButton;

namespace kovl {

class PortSettingsForm : public QWidget {
    Q_OBJECT
  public:
    explicit PortSettingsForm(EditorProgram program, QWidget* parent = nullptr);

    // The controls from the options block (a short buffer shows nothing).
    void Show(ConstBytes page5);
    // Writes the port settings into `page5` and shows the program's confirmation.
    SettingsApplyResult Apply(MutableBytes page5);
    // This form's fields of `form` from its controls (the global settings apply of the
    // workstation stores the preliminary stop and the filters from here).
    void CopyControls(SettingsForm& form) const;

    void SetEditable(bool editable);
    QPushButton* AddButton(std::string_view name, const QString& caption);
    QPushButton* applyButton() const { return apply_; }

  signals:
    void applyRequested();
    void monitorLabel(const QString& label);

  private:
    QGroupBox* BuildPort(bool lin);

    EditorProgram program_;
    SettingsBindings bindings_;
    QWidget* fields_ = nullptr;
    QHBoxLayout* buttons_ = nullptr;
    QPushButton* defaults_ = nullptr;
    QPushButton* apply_ = nullptr;
};

} // namespace kovl
