#include "config/widgets/apply_feedback.h"

#include <QLineEdit>
#include <QWidget>

#include "config/widgets/form_fields.h"
#include "qtui/prompt.h"
#include "qtui/text_conversion.h"

namespace kovl {

void FocusRefusedField(QWidget* form, std::string_view name) {
    if (name.empty())
        return;
    QWidget* field = form->findChild<QWidget*>(ObjectName(name));
    if (!field)
        return;
    field->setFocus(Qt::OtherFocusReason);
    // The cast gives null for other controls, so a spin box, for instance, gets the focus without
    // a selection being made here.
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
}

void ShowSettingsResult(QWidget* form, const SettingsApplyResult& result) {
    if (!result.ok()) {
        ShowFailure(form, Q(result.message));
        FocusRefusedField(form, result.focus);
    } else if (!result.message.empty()) {
        CurrentPrompt().ShowMessage(form, Q(result.message));
    }
}

} // namespace kovl
