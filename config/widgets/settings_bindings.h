#pragma once
// The controls of a settings form bound to the fields of SettingsForm they show, so that both
// settings forms copy their controls to and from the rules' struct the same way.

#include <QString>

#include <string_view>
#include <utility>
#include <vector>

#include "config/settings_form.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace kovl {

class ChoiceGroup;

// A spin field of kSettingsSpinControls, with the program's range (intervals in 100 ms steps).
QSpinBox* NewSettingsSpin(std::string_view name, EditorProgram program,
                          const QString& accessibleName);

struct SettingsBindings {
    std::vector<std::pair<QSpinBox*, int SettingsForm::*>> spins;
    std::vector<std::pair<QCheckBox*, bool SettingsForm::*>> checks;
    std::vector<std::pair<QComboBox*, int SettingsForm::*>> lists;
    std::vector<std::pair<ChoiceGroup*, int SettingsForm::*>> choices;

    // The bound fields of `form` from the controls; the others stay.
    void CopyTo(SettingsForm& form) const;
    // The controls from the bound fields, without announcing user choices.
    void Put(const SettingsForm& form) const;
};

} // namespace kovl
