/*
 * Keeps an editor form in step with the session. A changed image, a changed operation selection
 * and the page's own show event each set the editable state first and fill the form after it.
 * Filling itself is the derived page's ShowImage, which runs only while the session is valid.
 */
#include "workstation/pages/settings_page.h"

#include <QShowEvent>

#include <vector>

#include "qtui/prompt.h"
#include "qtui/text_conversion.h"
#include "workstation/session_model.h"

namespace kovl {

// SetFormEditable is still pure virtual at this point, so the constructor only connects and leaves
// the first UpdateEditable to the derived page.
SettingsPage::SettingsPage(SessionModel& session, bool needsProgramParameters, QWidget* parent)
    : QWidget(parent), session_(session), needsProgramParameters_(needsProgramParameters) {
    connect(&session_, &SessionModel::imageChanged, this, &SettingsPage::ImageChanged);
    connect(&session_, &SessionModel::programParametersSelectedChanged, this,
            &SettingsPage::UpdateEditable);
}

void SettingsPage::SetProgramParametersSelected(bool selected) {
    session_.SetProgramParametersSelected(selected);
}

bool SettingsPage::CanEdit() const {
    return session_.valid() && (!needsProgramParameters_ || session_.programParametersSelected());
}

void SettingsPage::UpdateEditable() {
    SetFormEditable(CanEdit());
}

void SettingsPage::ImageChanged(int firstPage, int pageCount) {
    // A new reading replaces what the form shows; an apply's own write does not.
    if (firstPage != 0 || pageCount != static_cast<int>(kPageCount))
        return;
    UpdateEditable();
    // A hidden page skips the refill, because showEvent fills it anyway when the page is next
    // shown.
    if (session_.valid() && (isVisible() || followWhileHidden_))
        ShowImage();
}

void SettingsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    UpdateEditable();
    // A window restored from the task bar shows the page again without a change of page.
    if (!event->spontaneous() && session_.valid())
        ShowImage();
}

void SettingsPage::WritePage(std::size_t page, const PageBuffer& bytes) {
    const Outcome<PageRange> written = session_.ApplySettingsEdit(
        {ImageEdit{page, 0, std::vector<std::uint8_t>(bytes.begin(), bytes.end())}});
    if (!written)
        ShowFailure(this, Q(written.message()));
}

} // namespace kovl
