#pragma once
// "Глобальные настройки" of both programs: sensor polling (the workstation's page), the
// supervision of mechanisms (GMeh) and winches (CheckLebs), the RS-232 and ModBus outputs.

#include <QWidget>

#include <array>
#include <string_view>

#include "analysis/format.h"
#include "config/global_settings.h"
#include "config/widgets/settings_bindings.h"
#include "model/bytes.h"

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace kovl {

class GlobalSettingsForm : public QWidget {
    Q_OBJECT
  public:
    GlobalSettingsForm(EditorProgram program, LocaleFormat locale, QWidget* parent = nullptr);

    // The controls from the options block (a short buffer shows nothing).
    void Show(ConstBytes page5);
    // Writes the global settings into `page5`. `others` holds the fields this form does not
    // show (the workstation stores the preliminary stop and the filters of its port settings
    // form with these). Shows the refusal (and focuses the field) or the confirmation.
    SettingsApplyResult Apply(MutableBytes page5, SettingsForm others);
    void CopyControls(SettingsForm& form) const;

    void SetEditable(bool editable);
    // "Контроль работы механизмов" with its group (the service tool shows it in factory mode).
    void SetMechanismControlVisible(bool visible);
    QPushButton* AddButton(std::string_view name, const QString& caption);
    QPushButton* applyButton() const { return apply_; }

  signals:
    void applyRequested();

  private:
    QWidget* BuildPolling();
    QWidget* BuildMechanisms();
    QWidget* BuildWinches();
    QGroupBox* BuildRs232();
    QGroupBox* BuildModbus();
    void Put(const SettingsForm& form);
    // Runs a rule on what the controls hold and shows the result.
    template <class Rule> void Change(Rule rule);
    void UpdateGroups();

    EditorProgram program_;
    LocaleFormat locale_;
    SettingsBindings bindings_;
    std::array<QCheckBox*, kMechanismCount> bMeh_{};
    std::array<QLineEdit*, kMechanismCount> vesMeh_{};
    std::array<QLineEdit*, kMechanismCount> gruzMeh_{};
    std::array<QLineEdit*, kMechanismCount> NameMeh_{};
    std::array<std::array<QCheckBox*, kMechanismBindingCount>, kMechanismCount> MCfg_{};
    std::array<QCheckBox*, kMechanismCount> sCheckLeb_{};
    QCheckBox* mechanisms_ = nullptr;     // CheckMehanizm
    QCheckBox* winches_ = nullptr;        // chbCheckLebs
    QCheckBox* rs232_ = nullptr;          // cbRS232
    QCheckBox* modbusRtu_ = nullptr;      // cbModBusRTU
    QWidget* mechanismControl_ = nullptr; // pnlMechanisms: the box and GMeh
    QGroupBox* mechanismGroup_ = nullptr; // GMeh
    QGroupBox* winchGroup_ = nullptr;     // CheckLebs
    QWidget* fields_ = nullptr;
    QHBoxLayout* buttons_ = nullptr;
    QPushButton* apply_ = nullptr;
};

} // namespace kovl
