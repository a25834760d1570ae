// The main window's connection: connecting and the adjuster's authorisation, the leave command
// offered after a link lost in service mode, the lost link said in a box and in the status
// line, the panel and its countdown.
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

#include "device/service_mode_steps.h"
#include "device/session_texts.h"
#include "qtui/access_code.h"
#include "qtui/prompt.h"
#include "qtui/text_conversion.h"
#include "wifitool/main_window.h"
#include "wifitool/message_boxes.h"
#include "wifitool/options_panel.h"

namespace kovl {

void WifiMainWindow::Warn(const QString& text) {
    ShowWarning(this, QString::fromUtf8(kMainCaption), text);
}

QString WifiMainWindow::statusText() const {
    return status_->text();
}

void WifiMainWindow::SetStatus(const QString& text) {
    status_->setText(text);
    status_->setAccessibleDescription(text);
    status_->setVisible(!text.isEmpty());
    layout()->activate();
}

void WifiMainWindow::ConnectOrDisconnect() {
    if (session_.connected()) {
        session_.Disconnect();
        return;
    }
    SendLabel(QStringLiteral("WiFiConnect"));
    connect_->setEnabled(false);
    const Status opened = session_.Connect(options_->address(), options_->port());
    connect_->setEnabled(true);
    if (!opened) {
        if (opened.kind() != FailureKind::Busy)
            Warn(Q(opened.message()));
        return;
    }
    linkLostText_.clear();
    UpdatePanel();
    UpdateConnectText();
    Authorise();
}

void WifiMainWindow::Authorise() {
    if (options_->adjusterName().isEmpty()) {
        // The caption is also the field's label, so the field is named without a title bar.
        // The caption says what is asked; the field needs no text of its own.
        const QString caption = QStringLiteral("Введите ФИО наладчика");
        const auto name = CurrentPrompt().AskText(this, caption, QString(), QString());
        if (!name || name->trimmed().isEmpty() || !session_.connected())
            return;
        options_->setAdjusterName(*name);
    }
    if (!codeAccepted_) {
        const QString caption = QStringLiteral("Введите код доступа");
        const auto code = CurrentPrompt().AskSecret(this, caption, caption);
        if (!code || code->isEmpty() || !session_.connected())
            return;
        if (!ServiceCodeMatches(Q(settings_.serviceCodeHash), *code)) {
            Warn(QStringLiteral("Введите правильный код доступа!"));
            return;
        }
        codeAccepted_ = true;
    }
    UpdateCaption();
    SendLabel(QStringLiteral("vadura"));
    session_.setAuthorised(true);
    ApplyState(State::Authorised);
    OfferToLeaveServiceMode();
}

void WifiMainWindow::OfferToLeaveServiceMode() {
    device::Session& core = session_.core();
    if (!core.ServiceModeMayRemain(core.address()))
        return;
    if (!CurrentPrompt().ConfirmWithCaption(this, QString::fromUtf8(kMainCaption),
                                            QString::fromUtf8(device::kLeaveServiceModeQuestion))) {
        // The adjuster knows better: not asked again for this device.
        core.ForgetServiceModeRemains();
        return;
    }
    // Its acknowledgement locks the panel while the device settles, as after the window.
    (void)session_.Start(device::MakeServiceCommand(LeaveServiceModeCommand(), true));
    UpdatePanel();
}

void WifiMainWindow::OnDisconnected() {
    // A run in progress ends with the closed link as its reason.
    UpdateConnectText();
    UpdatePanel();
    if (state_ == State::Options)
        stateBeforeOptions_ = State::Idle;
    else
        ApplyState(State::Idle);
}

void WifiMainWindow::OnLinkLost(const QString& message) {
    linkLostText_ = message;
    OnDisconnected();
    SetStatus(message);
    // Above whichever window is open: every one of them has stopped.
    QWidget* parent = QApplication::activeModalWidget();
    ShowWarning(parent ? parent : this, QString::fromUtf8(kMainCaption), message);
    emit linkLostShown();
}

void WifiMainWindow::UpdatePanel() {
    buttonPanel_->setEnabled(!panelLocked());
    const int seconds = session_.core().panelSecondsLeft();
    if (seconds > 0)
        SetStatus(Q(device::PanelWaitText(seconds)));
    else
        SetStatus(linkLostText_);
}

void WifiMainWindow::LockPanelFor(int ms) {
    session_.LockPanel(ms);
    UpdatePanel();
}

} // namespace kovl
