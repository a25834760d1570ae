/*
 * Owns the link and keeps the connection flags in step with it. A successful Connect leaves the
 * session connected but not authorised; Disconnect is the common way down for callers, a closing
 * peer and a failed keep-alive. The keep-alive timer runs from construction on, and SendKeepAlive
 * drops the ticks that find no authorised session.
 */
#include "wifitool/device_session.h"

#include "protocol/command_exchanges.h"
#include "protocol/connection_texts.h"
#include "protocol/link_failures.h"
#include "qtui/text_conversion.h"

namespace kovl {

DeviceSession::DeviceSession(QObject* parent) : QObject(parent), link_(this) {
    link_.SetTrafficObserver([this](TcpLink::Traffic traffic) {
        if (traffic == TcpLink::Traffic::Sent)
            emit sent();
        else
            emit received();
    });
    // Queued: the link is still inside its own signal when the peer goes.
    connect(
        &link_, &TcpLink::peerClosed, this,
        [this] {
            if (connected_)
                Disconnect();
        },
        Qt::QueuedConnection);
    keepAlive_.setInterval(kKeepAliveIntervalMs);
    connect(&keepAlive_, &QTimer::timeout, this, &DeviceSession::SendKeepAlive);
    keepAlive_.start();
}

Status DeviceSession::Connect(const QString& addressAsTyped, int port) {
    // Refuses a second Connect that arrives while the first is still waiting inside link_.Connect.
    if (connecting_)
        return Failure{FailureKind::Busy, kLinkBusyMessage};
    if (connected_)
        Disconnect();
    connecting_ = true;
    const Status opened = link_.Connect(addressAsTyped.trimmed(), static_cast<quint16>(port));
    connecting_ = false;
    if (!opened) {
        Failure failure = opened.failure();
        failure.message = ConnectFailedText(Utf8(addressAsTyped), port);
        return failure;
    }
    connected_ = true;
    authorised_ = false;
    return Success();
}

void DeviceSession::Disconnect() {
    // Emitted while the flags and the link are still up, so listeners close their windows before
    // the connection goes.
    emit aboutToDisconnect();
    authorised_ = false;
    connected_ = false;
    link_.Close();
    emit disconnected();
}

void DeviceSession::SendKeepAlive() {
    if (!authorised() || panelLocked_)
        return;
    // An exchange in progress is the connection at work, not a broken one: try next time.
    if (link_.InExchange())
        return;
    const Status sentOk = kovl::SendKeepAlive(link_);
    if (sentOk) {
        emit keepAliveSent();
        return;
    }
    // Busy only means the link was occupied. connected_ is checked again because the session may
    // have been closed during the exchange.
    if (sentOk.kind() != FailureKind::Busy && connected_)
        Disconnect();
}

} // namespace kovl
