#include "config/widgets/settings_bindings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>
#include <QSpinBox>

#include "config/widgets/choice_group.h"
#include "config/widgets/form_fields.h"
#include "config/widgets/step_spin_box.h"

namespace kovl {

QSpinBox* NewSettingsSpin(std::string_view name, EditorProgram program,
                          const QString& accessibleName) {
    for (const SettingsSpinControl& control : kSettingsSpinControls) {
        if (control.name != name)
            continue;
        const SpinRange range = control.Range(program);
        if (range != kIntervalRange)
            return NewSpin(name, range, accessibleName);
        // Stored in hundreds of milliseconds.
        auto* spin = new StepSpinBox(kIntervalStepMs);
        spin->setObjectName(ObjectName(name));
        spin->setRange(range.min, range.max);
        spin->setAccessibleName(accessibleName);
        return spin;
    }
    return NewSpin(name, {}, accessibleName);
}

void SettingsBindings::CopyTo(SettingsForm& form) const {
    for (const auto& [spin, field] : spins)
        form.*field = spin->value();
    for (const auto& [check, field] : checks)
        form.*field = check->isChecked();
    for (const auto& [list, field] : lists)
        form.*field = list->currentIndex();
    for (const auto& [choice, field] : choices)
        form.*field = choice->selection();
}

void SettingsBindings::Put(const SettingsForm& form) const {
    for (const auto& [spin, field] : spins) {
        const QSignalBlocker quiet(spin);
        // QSpinBox clamps to its range, so an outside value becomes the nearest limit, and CopyTo
        // later returns that limit.
        spin->setValue(form.*field);
    }
    for (const auto& [check, field] : checks) {
        const QSignalBlocker quiet(check);
        check->setChecked(form.*field);
    }
    for (const auto& [list, field] : lists)
        SelectQuietly(list, form.*field);
    for (const auto& [choice, field] : choices)
        choice->SetSelection(form.*field);
}

} // namespace kovl
