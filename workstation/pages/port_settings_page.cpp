#include "workstation/pages/port_settings_page.h"

#include <QVBoxLayout>

#include <utility>

#include "config/widgets/port_settings_form.h"
#include "config/widgets/tab_order.h"
#include "qtui/scrolled_form.h"
#include "workstation/session_model.h"

namespace kovl {

PortSettingsPage::PortSettingsPage(SessionModel& session,
                                   std::function<void(const QString&)> sendLabel, QWidget* parent)
    : SettingsPage(session, true, parent) {
    form_ = new PortSettingsForm(EditorProgram::Workstation);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ScrolledForm(form_));
    connect(form_, &PortSettingsForm::applyRequested, this, &PortSettingsPage::Apply);
    connect(form_, &PortSettingsForm::monitorLabel, this,
            [send = std::move(sendLabel)](const QString& label) { send(label); });
    // The global settings apply stores the preliminary stop and the filters as this form shows
    // them: it must never show the controls' initial values for a reading it was not opened on.
    FollowReadingsWhileHidden();
    ChainTabOrder(this);
    UpdateEditable();
}

void PortSettingsPage::ShowImage() {
    form_->Show(session_.image().page(kOptionsPage));
}

void PortSettingsPage::SetFormEditable(bool editable) {
    form_->SetEditable(editable);
}

void PortSettingsPage::Apply() {
    ApplyToPage(kOptionsPage, [this](PageBuffer& page) { return form_->Apply(page); });
}

} // namespace kovl
