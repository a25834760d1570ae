#include "wifitool/modes_sheet.h"

#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

#include "config/editor_events.h"
#include "config/widgets/mode_editor_form.h"
#include "config/widgets/tab_order.h"
#include "qtui/scrolled_form.h"
#include "qtui/text_conversion.h"
#include "wifitool/block_link.h"
#include "wifitool/device_blocks.h"
#include "wifitool/editor_host.h"
#include "wifitool/sheet_widgets.h"

namespace kovl {

ModesSheet::ModesSheet(EditorHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setObjectName(QStringLiteral("modesSheet"));
    tabs_ = new QTabBar;
    tabs_->setObjectName(QStringLiteral("modeTabs"));
    tabs_->setAccessibleName(QStringLiteral("Режимы"));
    for (int mode = 1; mode <= kModeCount; ++mode)
        tabs_->addTab(QStringLiteral("Режим №%1").arg(mode));
    tabs_->setExpanding(false);

    form_ = new ModeEditorForm(EditorProgram::ServiceTool, host_.locale());
    form_->SetServiceGroupsVisible(true);
    write_ = form_->AddButton("bbRegWrite", QStringLiteral("Записать режим в КОВЛ"));
    write_->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs_);
    layout->addWidget(ScrolledForm(form_), 1);

    // Connected after the tabs are added, because QTabBar emits currentChanged for its first tab
    // and that would start a device read during construction.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        host_.SendLabel(Q(ModeShownEvent(EditorProgram::ServiceTool, index)));
        Load();
    });
    connect(form_, &ModeEditorForm::applyRequested, this, &ModesSheet::Apply);
    connect(form_, &ModeEditorForm::monitorLabel, this,
            [this](const QString& label) { host_.SendLabel(label); });
    connect(write_, &QPushButton::clicked, this, &ModesSheet::Write);
    ChainTabOrder(this);
}

int ModesSheet::mode() const {
    return tabs_->currentIndex() + 1;
}

// Selecting the tab that is already current emits no signal and so reads nothing; a fresh read
// then needs Load.
void ModesSheet::SelectMode(int mode) {
    tabs_->setCurrentIndex(mode - 1);
}

void ModesSheet::Load() {
    // What was applied to another mode's page is not this page's to write.
    write_->setEnabled(false);
    const int shown = mode();
    host_.link().ReadBlock(ModePage(shown), this, [this, shown](const Outcome<PageBytes>& read) {
        if (!host_.ReadDone(read ? Success() : Status(read.failure()),
                            QString::fromUtf8(kModeNotLoadedMessage),
                            QString::fromUtf8(kModeNotLoadedCrcMessage)))
            return;
        PageBytes& page = host_.blocks().mode(shown);
        page = read.value();
        form_->ShowMode(shown, page);
        host_.ShowSheet(this);
    });
}

void ModesSheet::Apply(bool shiftHeld) {
    // The page is chosen by the form's mode, not the tab's, since the two can differ after a
    // failed read.
    if (form_->Apply(host_.blocks().mode(form_->editedMode()), shiftHeld).ok())
        write_->setEnabled(true);
}

void ModesSheet::Write() {
    host_.SendLabel(QStringLiteral("WiFiWriteRegim"));
    if (!host_.link().ConfirmWrite(host_.dialogParent()))
        return;
    const int written = form_->editedMode();
    host_.link().WriteBlock(ModePage(written), host_.blocks().mode(written), this,
                            [this](const Status& done) {
                                if (host_.WriteDone(done))
                                    write_->setEnabled(false);
                            });
}

} // namespace kovl
