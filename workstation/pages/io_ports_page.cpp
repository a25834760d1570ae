/*
 * Connects the ports form to the options page of the session's image: ShowImage loads the page
 * into the form, and the form's applyRequested runs Apply, which passes ApplyToPage a callback
 * where the form writes into the page buffer.
 */
#include "workstation/pages/io_ports_page.h"

#include <QVBoxLayout>

#include "config/widgets/io_ports_form.h"
#include "config/widgets/tab_order.h"
#include "qtui/scrolled_form.h"
#include "workstation/session_model.h"

namespace kovl {

IoPortsPage::IoPortsPage(SessionModel& session, QWidget* parent)
    : SettingsPage(session, false, parent) {
    // Set first, since ShowImage and SetFormEditable dereference form_ unchecked.
    form_ = new IoPortsForm(EditorProgram::Workstation);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ScrolledForm(form_));
    connect(form_, &IoPortsForm::applyRequested, this, &IoPortsPage::Apply);
    ChainTabOrder(this);
    UpdateEditable();
}

void IoPortsPage::ShowImage() {
    form_->Show(session_.image().page(kOptionsPage));
}

void IoPortsPage::SetFormEditable(bool editable) {
    form_->SetEditable(editable);
}

void IoPortsPage::Apply() {
    if (ApplyToPage(kOptionsPage, [this](PageBuffer& page) { return form_->Apply(page); }))
        SetProgramParametersSelected(true);
}

} // namespace kovl
