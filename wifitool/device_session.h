#pragma once
// The one connection of the tool to a limiter: connecting and disconnecting, the state the
// windows ask before they exchange (connected, authorised, panel locked, poll busy), the
// keep-alive every 59 s and the traffic that drives the monitoring window's lamps.
// Every exchange runs on this thread over link(); ExchangeGuard keeps them apart.

#include <QObject>
#include <QString>
#include <QTimer>

#include "model/outcome.h"
#include "protocol/qt/tcp_link.h"

namespace kovl {

inline constexpr int kKeepAliveIntervalMs = 59000;

class DeviceSession : public QObject {
    Q_OBJECT

  public:
    explicit DeviceSession(QObject* parent = nullptr);

    // Blanks around the address are trimmed for the connection; the failure's message names the
    // address as typed: "Невозможно подключиться к ... на порт ...".
    Status Connect(const QString& addressAsTyped, int port);
    // Windows close first (aboutToDisconnect), then the connection; errors are ignored.
    void Disconnect();

    bool connected() const { return connected_; }
    bool authorised() const { return connected_ && authorised_; }
    void setAuthorised(bool authorised) { authorised_ = authorised; }
    // The main window's button panel is disabled: no keep-alive then.
    bool panelLocked() const { return panelLocked_; }
    void setPanelLocked(bool locked) { panelLocked_ = locked; }
    // Set by the monitoring poll for the length of its exchange.
    bool pollBusy() const { return pollBusy_; }
    void setPollBusy(bool busy) { pollBusy_ = busy; }

    TcpLink& link() { return link_; }

    // The keep-alive runs for as long as the program does; tests shorten it.
    void setKeepAliveInterval(int ms) { keepAlive_.setInterval(ms); }

  signals:
    void aboutToDisconnect();
    // After every disconnect, whoever caused it.
    void disconnected();
    void keepAliveSent();
    // A block went out / bytes came in (the lamps).
    void sent();
    void received();

  private:
    void SendKeepAlive();

    TcpLink link_;
    QTimer keepAlive_;
    bool connected_ = false;
    bool authorised_ = false;
    bool panelLocked_ = false;
    bool pollBusy_ = false;
    bool connecting_ = false;
};

} // namespace kovl
