#include "wifitool/device_session.h"

#include <chrono>
#include <thread>

#include "protocol/connection_texts.h"
#include "protocol/link_failures.h"
#include "protocol/qt/tcp_link.h"
#include "qtui/text_conversion.h"

namespace kovl {

namespace {

// Waits this short are slept out exactly: a timer's wake-up can be a millisecond late, which
// over the 746 pauses of a whole read is a quarter of its time.
constexpr device::Moment kExactWait = std::chrono::milliseconds{3};
// The system's sleep overshoots by a tenth of a millisecond or so: the very end is spun.
constexpr device::Moment kSpunEnd = std::chrono::microseconds{250};

void WaitExactlyUntil(const device::SteadyClock& clock, device::Moment moment) {
    const auto deadline = clock.At(moment);
    std::this_thread::sleep_until(deadline - kSpunEnd);
    while (std::chrono::steady_clock::now() < deadline) {
    }
}
// Pending work (a leave command) given this many steps before a disconnect closes the link.
constexpr int kStepsBeforeDisconnect = 8;

} // namespace

DeviceSession::DeviceSession(QObject* parent) : QObject(parent), session_(clock_) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // The last stretch of a wait, slept exactly; the window was served just before.
        if (wakeAt_) {
            const auto left = *wakeAt_ - clock_.Now();
            if (left > device::Moment{0} && left <= kExactWait)
                WaitExactlyUntil(clock_, *wakeAt_);
        }
        Drive();
    });
    session_.Listen([this](const device::SessionEvent& event) { OnEvent(event); });
    // Work that the features of device/ start for themselves runs at the next turn of the loop.
    session_.SetScheduleObserver([this] { Schedule(); });
}

DeviceSession::~DeviceSession() {
    timer_.stop();
}

Status DeviceSession::Connect(const QString& addressAsTyped, int port) {
    if (connecting_)
        return Failure{FailureKind::Busy, kLinkBusyMessage};
    if (connected())
        Disconnect();
    connecting_ = true;
    auto link = std::make_unique<TcpLink>();
    const QString address = addressAsTyped.trimmed();
    const Status opened = link->Connect(address, static_cast<quint16>(port));
    connecting_ = false;
    if (!opened) {
        Failure failure = opened.failure();
        failure.message = ConnectFailedText(Utf8(addressAsTyped), port);
        return failure;
    }
    link->SetTrafficObserver([this](TcpLink::Traffic traffic) {
        if (traffic == TcpLink::Traffic::Sent)
            emit sent();
        else
            emit received();
    });
    // Queued: the link is still inside its own signal when the peer goes. By then it may have
    // been replaced by another connection, which the report is not about.
    const int generation = ++linkGeneration_;
    connect(
        link.get(), &TcpLink::peerClosed, this,
        [this, generation] {
            if (generation != linkGeneration_)
                return;
            session_.LinkClosed();
            Schedule();
        },
        Qt::QueuedConnection);
    session_.Attach(std::move(link), Utf8(address));
    Schedule();
    return Success();
}

void DeviceSession::Disconnect() {
    if (!connected())
        return;
    // A report of this link's close that is still on its way is not for the next one.
    ++linkGeneration_;
    emit aboutToDisconnect();
    // What closing the windows asked for (the leave command of the service mode) goes first.
    for (int step = 0; step < kStepsBeforeDisconnect && session_.busy() && !session_.inStep();
         ++step)
        Drive();
    session_.Disconnect();
    Schedule();
    emit disconnected();
}

void DeviceSession::setAuthorised(bool authorised) {
    session_.SetAuthorised(authorised);
    Schedule();
}

void DeviceSession::LockPanel(int ms) {
    session_.LockPanel(Milliseconds{ms});
    Schedule();
}

void DeviceSession::setKeepAliveInterval(int ms) {
    session_.SetTimings({Milliseconds{ms}, device::kSilenceLimit});
    Schedule();
}

Outcome<device::OperationId> DeviceSession::Start(std::unique_ptr<device::Operation> operation) {
    auto started = session_.Start(std::move(operation));
    Kick();
    return started;
}

void DeviceSession::Cancel(device::OperationId id) {
    session_.Cancel(id);
    Kick();
}

device::SubscriptionId DeviceSession::Subscribe(device::StatusSubscription subscription) {
    const auto id = session_.Subscribe(std::move(subscription));
    Schedule();
    return id;
}

void DeviceSession::Unsubscribe(device::SubscriptionId id) {
    session_.Unsubscribe(id);
    Schedule();
}

void DeviceSession::Kick() {
    // From inside an exchange: the step reschedules when it is through.
    if (session_.inStep())
        return;
    Drive();
}

void DeviceSession::Drive() {
    // Called again from a window's handler of a result (a message box's loop), the session
    // itself holds back everything but the keep-alive.
    session_.OnTick();
    Schedule();
}

void DeviceSession::Schedule() {
    // The exchange under way reschedules when it is through.
    if (session_.inStep())
        return;
    const auto next = session_.NextWakeUp();
    wakeAt_ = next;
    if (!next) {
        timer_.stop();
        return;
    }
    const auto wait = *next - clock_.Now();
    if (wait <= kExactWait) {
        // At the next turn of the event loop, which first serves the window.
        timer_.start(0);
        return;
    }
    // A timer for all but the last stretch, which is slept exactly.
    timer_.start(static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(wait - kExactWait).count() + 1));
}

void DeviceSession::OnEvent(const device::SessionEvent& event) {
    switch (event.kind) {
    case device::SessionEvent::Kind::StateChanged:
        emit stateChanged();
        break;
    case device::SessionEvent::Kind::LinkLost:
        emit linkWasLost(event.failure ? Q(event.failure->message) : QString());
        break;
    case device::SessionEvent::Kind::PanelCountdown:
        emit panelCountdown(event.secondsLeft);
        break;
    }
}

} // namespace kovl
