/*
 * Shows the recorder's modes one at a time in a single editor form and stores the edits in the
 * image. A tab change or the cancel button leads to ShowImage, which loads the chosen mode; the
 * form's signals lead back through ApplyMode and ClearModeInUse, which write through the base
 * class. Tab indexes start at 0 and mode numbers at 1, so the two must not be mixed.
 */
#include "workstation/pages/modes_page.h"

#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <utility>

#include "config/editor_events.h"
#include "config/equipment_presets.h"
#include "config/widgets/mode_editor_form.h"
#include "config/widgets/tab_order.h"
#include "model/mode_record.h"
#include "qtui/scrolled_form.h"
#include "qtui/text_conversion.h"
#include "workstation/pages/service_access_panel.h"
#include "workstation/session_model.h"

namespace kovl {

ModesPage::ModesPage(SessionModel& session, ServiceAccessPanel* access, bool serviceMode,
                     std::function<void(const QString&)> sendLabel, QWidget* parent)
    : SettingsPage(session, true, parent), sendLabel_(std::move(sendLabel)) {
    tabs_ = new QTabBar;
    tabs_->setObjectName(QStringLiteral("TabControl1"));
    tabs_->setAccessibleName(QStringLiteral("Режимы"));
    // The tabs are filled before currentChanged is connected, so the selection of the first one
    // does not reach ShowImage while form_ is still null.
    for (int mode = 1; mode <= kModeCount; ++mode)
        tabs_->addTab(QStringLiteral("Режим №%1").arg(mode));
    tabs_->setExpanding(false);

    form_ = new ModeEditorForm(EditorProgram::Workstation, session_.locale());
    form_->SetServiceGroupsVisible(serviceMode);
    if (access) {
        form_->AddToExtraParameters(access);
        access->setVisible(!serviceMode);
        connect(access, &ServiceAccessPanel::accessGranted, form_,
                [this] { form_->SetServiceGroupsVisible(true); });
    }
    cancel_ = form_->AddButton("bbRegCancel", QStringLiteral("Отменить"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(ScrolledForm(form_), 1);

    // Qt calls slots in the order of connection, so listeners of modeTabChanged learn the new
    // index before the form is reloaded.
    connect(tabs_, &QTabBar::currentChanged, this, &ModesPage::modeTabChanged);
    connect(tabs_, &QTabBar::currentChanged, this, [this] {
        if (session_.valid())
            ShowImage();
    });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (session_.valid())
            ShowImage();
    });
    // The pairing rules look at the four stored modes as they are now: an edit of the grid, a
    // write of the simulated device or an apply may have changed them since the mode was shown.
    connect(&session_, &SessionModel::imageChanged, form_,
            [this] { form_->SetStoredPairs(StoredPairsOf(session_.image().all())); });
    connect(form_, &ModeEditorForm::applyRequested, this, &ModesPage::ApplyMode);
    connect(form_, &ModeEditorForm::modeInUseCleared, this, &ModesPage::ClearModeInUse);
    connect(form_, &ModeEditorForm::monitorLabel, this,
            [this](const QString& label) { sendLabel_(label); });
    // From the mode tabs into the editor, the access panel in its place.
    ChainTabOrder(this);
    // Comes last because SetFormEditable uses both form_ and cancel_.
    UpdateEditable();
}

void ModesPage::ShowImage() {
    // The first tab has index 0 and shows mode 1; the monitor label below takes the index itself.
    const int mode = tabs_->currentIndex() + 1;
    const RecorderImage& image = session_.image();
    form_->ShowMode(mode, image.page(ModePage(mode)), StoredPairsOf(image.all()));
    sendLabel_(Q(ModeShownEvent(EditorProgram::Workstation, tabs_->currentIndex())));
}

void ModesPage::SetFormEditable(bool editable) {
    form_->SetEditable(editable);
    // Follows the validity of the data and not `editable`, so a mode can be reloaded while the
    // form is locked.
    cancel_->setEnabled(session_.valid());
}

void ModesPage::ApplyMode(bool shiftHeld) {
    // The mode comes from the form, not from the tab bar, so the page written is the one that was
    // edited.
    const int mode = form_->editedMode();
    ApplyToPage(ModePage(mode), [&](PageBuffer& page) { return form_->Apply(page, shiftHeld); });
}

void ModesPage::ClearModeInUse(int mode) {
    if (!CanEdit())
        return;
    // The change is made on a copy; the image sees it only through WritePage. The qualified name
    // below is needed because the member of the same name hides the free function.
    PageBuffer page = session_.CopyOfPage(ModePage(mode));
    kovl::ClearModeInUse(page);
    WritePage(ModePage(mode), page);
}

int ModesPage::currentMode() const {
    return tabs_->currentIndex();
}

} // namespace kovl
