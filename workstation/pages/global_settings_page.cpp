/*
 * Places the global settings form over the options page of the session's image. ShowImage fills
 * the form from that page, and Apply writes it back through ApplyToPage, together with settings
 * that belong to another form.
 */
#include "workstation/pages/global_settings_page.h"

#include <QVBoxLayout>

#include <utility>

#include "config/widgets/global_settings_form.h"
#include "config/widgets/tab_order.h"
#include "qtui/scrolled_form.h"
#include "workstation/session_model.h"

namespace kovl {

GlobalSettingsPage::GlobalSettingsPage(SessionModel& session,
                                       std::function<void(SettingsForm&)> portControls,
                                       QWidget* parent)
    : SettingsPage(session, false, parent), portControls_(std::move(portControls)) {
    form_ = new GlobalSettingsForm(EditorProgram::Workstation, session_.locale());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ScrolledForm(form_));
    connect(form_, &GlobalSettingsForm::applyRequested, this, &GlobalSettingsPage::Apply);
    ChainTabOrder(this);
    UpdateEditable();
}

void GlobalSettingsPage::ShowImage() {
    form_->Show(session_.image().page(kOptionsPage));
}

void GlobalSettingsPage::SetFormEditable(bool editable) {
    form_->SetEditable(editable);
}

void GlobalSettingsPage::Apply() {
    const bool written = ApplyToPage(kOptionsPage, [this](PageBuffer& page) {
        // The form covers only part of the settings, so the rest are gathered first: from the
        // callback when there is one, otherwise from the page itself, so that they are written
        // back as stored.
        SettingsForm others = InitialSettingsForm(session_.locale());
        if (portControls_)
            portControls_(others);
        else
            ShowPortSettings(page, EditorProgram::Workstation, others); // the stored values
        return form_->Apply(page, std::move(others));
    });
    // The program parameters are selected only after a successful write.
    if (written)
        SetProgramParametersSelected(true);
}

} // namespace kovl
