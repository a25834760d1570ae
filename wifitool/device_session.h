#pragma once
// The tool's one connection to a limiter, for the windows: opens the TCP link and hands it to
// the plain session of device/, drives that session from a timer on its own clock, and turns its
// events into signals (the link lost, the panel's countdown, the traffic for the lamps). Every
// request of a window is an operation or a subscription of the session; a request made while
// the link is free runs at once, so its result may come before the call returns.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "device/clock.h"
#include "device/operation.h"
#include "device/session.h"
#include "model/outcome.h"

namespace kovl {

class DeviceSession : public QObject {
    Q_OBJECT

  public:
    explicit DeviceSession(QObject* parent = nullptr);
    ~DeviceSession() override;

    // Blanks around the address are trimmed for the connection; the failure's message names the
    // address as typed: "Невозможно подключиться к ... на порт ...".
    Status Connect(const QString& addressAsTyped, int port);
    // Windows close first (aboutToDisconnect) and what they leave behind (a leave command) goes
    // out; then the connection closes.
    void Disconnect();

    bool connected() const { return session_.connected(); }
    bool authorised() const { return session_.authorised(); }
    bool linkLost() const { return session_.linkLost(); }
    void setAuthorised(bool authorised);
    // The panel's timed lock (after the service mode): no keep-alive then.
    bool panelLocked() const { return session_.panelLocked(); }
    void LockPanel(int ms);

    // The keep-alive's period; tests shorten it.
    void setKeepAliveInterval(int ms);

    device::Session& core() { return session_; }
    const device::Clock& clock() const { return clock_; }

    // An operation of the session, run at once when the link is free.
    Outcome<device::OperationId> Start(std::unique_ptr<device::Operation> operation);
    void Cancel(device::OperationId id);
    device::SubscriptionId Subscribe(device::StatusSubscription subscription);
    void Unsubscribe(device::SubscriptionId id);
    // Runs what is due now, when nothing is under way; the timer does the rest.
    void Kick();

    // `callback` wrapped so it does nothing once `context` is gone.
    template <class F> static auto Guarded(QObject* context, F callback) {
        return [guard = QPointer<QObject>(context),
                callback = std::move(callback)](auto&&... arguments) {
            if (guard)
                callback(std::forward<decltype(arguments)>(arguments)...);
        };
    }

  signals:
    void aboutToDisconnect();
    // After every disconnect by the user.
    void disconnected();
    // Once, when the link closed or the device stopped answering; `message` is what to say.
    void linkWasLost(const QString& message);
    void stateChanged();
    // Whole seconds until the panel is free; 0 once it is.
    void panelCountdown(int secondsLeft);
    // A block went out / bytes came in (the lamps).
    void sent();
    void received();

  private:
    void Drive();
    void Schedule();
    void OnEvent(const device::SessionEvent& event);

    device::SteadyClock clock_;
    device::Session session_;
    QTimer timer_;
    std::optional<device::Moment> wakeAt_;
    // Counts the links handed to the session.
    int linkGeneration_ = 0;
    bool connecting_ = false;
};

} // namespace kovl
