#include "wifitool/options_editing.h"

#include <QPushButton>
#include <QStyle>

#include "config/global_settings.h"
#include "config/settings_form.h"
#include "config/widgets/global_settings_form.h"
#include "config/widgets/io_ports_form.h"
#include "config/widgets/port_settings_form.h"
#include "qtui/prompt.h"
#include "wifitool/block_link.h"
#include "wifitool/device_blocks.h"
#include "wifitool/editor_host.h"

namespace kovl {

OptionsEditing::OptionsEditing(EditorHost& host, QObject* parent) : QObject(parent), host_(host) {
    global_ = new GlobalSettingsForm(EditorProgram::ServiceTool, host_.locale());
    io_ = new IoPortsForm(EditorProgram::ServiceTool);
    ports_ = new PortSettingsForm(EditorProgram::ServiceTool);
    connect(global_, &GlobalSettingsForm::applyRequested, this, [this] { Apply(Global); });
    connect(io_, &IoPortsForm::applyRequested, this, [this] { Apply(IoPorts); });
    connect(ports_, &PortSettingsForm::applyRequested, this, [this] { Apply(Ports); });
    connect(ports_, &PortSettingsForm::monitorLabel, this,
            [this](const QString& label) { host_.SendLabel(label); });
    const QString write = QStringLiteral("Записать настройки в КОВЛ");
    // The three write buttons are equivalent: whichever is pressed, the same slot sends the same
    // buffer, including what was applied on the other forms.
    for (QPushButton* button :
         {global_->AddButton("bbOptionsWrite", write), io_->AddButton("bbIOWrite", write),
          ports_->AddButton("bbPortsWrite", write)})
        connect(button, &QPushButton::clicked, this, &OptionsEditing::Write);
}

void OptionsEditing::Read(std::function<void()> shown) {
    host_.link().ReadBlock(kOptionsPage, this, [this, shown](const Outcome<PageBytes>& read) {
        if (!host_.ReadDone(read ? Success() : Status(read.failure()),
                            QString::fromUtf8(kOptionsNotLoadedMessage)))
            return;
        PageBytes& page5 = host_.blocks().page5;
        page5 = read.value();
        global_->Show(page5);
        io_->Show(page5);
        ports_->Show(page5);
        for (int part = 0; part < kParts; ++part)
            Mark(static_cast<Part>(part), false);
        host_.SendLabel(QStringLiteral("WiFiOptionsShow"));
        if (shown)
            shown();
    });
}

void OptionsEditing::Apply(Part part) {
    PageBytes& page5 = host_.blocks().page5;
    SettingsApplyResult result;
    // kParts is the count, not a form. It shares the last branch, and the connected slots pass
    // only the three real parts.
    switch (part) {
    case Global:
        // The service tool's global apply leaves the polling interval, the preliminary stop and
        // the filters to the port settings.
        result = global_->Apply(page5, InitialSettingsForm(host_.locale()));
        break;
    case IoPorts:
        result = io_->Apply(page5);
        break;
    case Ports:
    case kParts:
        result = ports_->Apply(page5);
        break;
    }
    // A refused apply does not clear an earlier mark: a part applied before still counts as
    // applied.
    if (!result.ok())
        return;
    Mark(part, true);
    host_.SendLabel(QStringLiteral("WiFiOptionsSet"));
}

void OptionsEditing::Mark(Part part, bool on) {
    // part indexes applied_, which has kParts elements, so kParts itself must not be passed here.
    applied_[part] = on;
    QPushButton* apply = part == Global    ? global_->applyButton()
                         : part == IoPorts ? io_->applyButton()
                                           : ports_->applyButton();
    apply->setIcon(on ? apply->style()->standardIcon(QStyle::SP_DialogApplyButton) : QIcon());
    apply->setAccessibleDescription(on ? QStringLiteral("Применено") : QString());
}

void OptionsEditing::Write() {
    host_.SendLabel(QStringLiteral("WiFiOptionsWhrite"));
    if (!applied_[Global] && !applied_[IoPorts] && !applied_[Ports]) {
        host_.Warn(QString::fromUtf8(kOptionsApplyFirstMessage));
        return;
    }
    if (!host_.link().ConfirmWrite(host_.dialogParent()))
        return;
    host_.link().WriteBlock(kOptionsPage, host_.blocks().page5, this, [this](const Status& done) {
        if (!host_.WriteDone(done))
            return;
        for (int part = 0; part < kParts; ++part)
            Mark(static_cast<Part>(part), false);
        host_.DisableModeWrite();
    });
}

void OptionsEditing::SetMechanismsVisible(bool visible) {
    global_->SetMechanismControlVisible(visible);
}

} // namespace kovl
