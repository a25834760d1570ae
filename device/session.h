#pragma once
// The Wi-Fi tool's one session with a limiter, plain C++ over a Link and an injected clock. It
// owns the connection state, runs one exchange at a time and decides what is due in OnTick:
// the step of the operation in progress (operations queue behind each other), the status polls
// of the windows that subscribed, the keep-alive and the countdown of the panel lock. When the
// link closes, or for 5 s no exchange gets its reply within its time-out, it enters "link lost"
// once: every operation, subscription and timer ends, and its listeners hear why.
//
// Single-threaded. Exchanges block in the link (a Qt link keeps the window alive while it
// waits, and may call OnTick meanwhile: nothing then runs). Everything the session hands out
// (results, polls, events, timers) is delivered after the step that produced it.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "device/clock.h"
#include "device/operation.h"
#include "model/outcome.h"
#include "protocol/command_exchanges.h"
#include "protocol/link.h"

namespace kovl::device {

inline constexpr Milliseconds kKeepAliveInterval{59000};
// No exchange answered for this long: the link counts as lost.
inline constexpr Milliseconds kSilenceLimit{5000};
// The panel after the service mode, while the device settles.
inline constexpr Milliseconds kServicePanelLock{10000};
// Operations waiting behind the one in progress; more are refused (Busy).
inline constexpr std::size_t kMaxQueuedOperations = 4;

enum class ConnectionState { Disconnected, Connected, Authorised, LinkLost };

struct SessionTimings {
    Milliseconds keepAlive = kKeepAliveInterval;
    Milliseconds silence = kSilenceLimit;
};

struct SessionEvent {
    enum class Kind { StateChanged, LinkLost, PanelCountdown };
    Kind kind = Kind::StateChanged;
    // LinkLost: what the user is told.
    std::optional<Failure> failure;
    // PanelCountdown: whole seconds until the panel is free; 0 once it is.
    int secondsLeft = 0;
};

enum class StatusRequestKind {
    Monitoring, // length field 00 A2: monitoring, display board
    Service,    // length field 0: load tuning, service mode
};
RequestHeader StatusRequest(StatusRequestKind kind);

struct StatusSubscription {
    Milliseconds interval{300};
    StatusRequestKind request = StatusRequestKind::Monitoring;
    // After each poll: the status as it came (its CRC not checked), or why none came. Returning
    // false ends the subscription.
    std::function<bool(const Outcome<ReceivedStatus>&)> polled;
    // The session ended it (the link lost or closed).
    std::function<void(const Failure&)> stopped;
};

using OperationId = std::uint64_t;
using SubscriptionId = std::uint64_t;
using TimerId = std::uint64_t;
using ListenerId = std::uint64_t;

class Session {
  public:
    explicit Session(const Clock& clock, SessionTimings timings = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const Clock& clock() const { return clock_; }
    void SetTimings(const SessionTimings& timings);

    // The connection. `link` is open; `address` names the device (for the service-mode rule).
    void Attach(std::unique_ptr<Link> link, std::string address);
    void SetAuthorised(bool authorised);
    // By the user: the link closes, operations end with "Связь с прибором прервана", no
    // link-lost event. During an exchange it takes effect when the exchange is through.
    void Disconnect();
    // The link's own report that the peer closed.
    void LinkClosed();
    ConnectionState state() const { return state_; }
    bool connected() const;
    bool authorised() const { return state_ == ConnectionState::Authorised; }
    bool linkLost() const { return state_ == ConnectionState::LinkLost; }
    const std::string& address() const { return address_; }

    // The device acknowledged entering the service mode and has not acknowledged leaving it.
    bool inServiceMode() const { return inServiceMode_; }
    // The link to `address` went while the device was in service mode, and no leave command
    // has been acknowledged since.
    bool ServiceModeMayRemain(const std::string& address) const;
    void ForgetServiceModeRemains() { serviceModeLostAt_.reset(); }

    // The main window's panel, disabled for `duration` from now (no keep-alive meanwhile).
    void LockPanel(Milliseconds duration);
    bool panelLocked() const;
    // Whole seconds, rounded up; 0 when free.
    int panelSecondsLeft() const;

    // Queued behind the operation in progress; refused when not connected or the queue is full.
    Outcome<OperationId> Start(std::unique_ptr<Operation> operation);
    // The operation ends with "Операция отменена" at the next tick (after its exchange in
    // progress, if any).
    void Cancel(OperationId id);
    // The next step of the operation in progress is due now: its caller has gone away, and a
    // step that sees so ends at once instead of waiting out its pause.
    void Hurry(OperationId id);
    // An operation runs or waits.
    bool busy() const { return current_ || !queue_.empty(); }

    SubscriptionId Subscribe(StatusSubscription subscription);
    void Unsubscribe(SubscriptionId id);
    bool subscribed(SubscriptionId id) const { return subscriptions_.count(id) != 0; }

    // `delivery` at now + `delay`, unless cancelled (or the link ends first).
    TimerId After(Milliseconds delay, Delivery delivery);
    void CancelTimer(TimerId id);

    ListenerId Listen(std::function<void(const SessionEvent&)> listener);
    void StopListening(ListenerId id);

    // Told whenever something new may be due (an operation started, a timer set): the driver
    // of OnTick looks at NextWakeUp again. Never told from inside an exchange.
    void SetScheduleObserver(std::function<void()> observer) {
        scheduleObserver_ = std::move(observer);
    }

    // Runs what is due at `now`: the timers, then one exchange (a step, a poll or the
    // keep-alive). Does nothing while called from inside an exchange.
    void OnTick(Moment now);
    void OnTick() { OnTick(clock_.Now()); }
    // When OnTick has something to do next; none: nothing is scheduled.
    std::optional<Moment> NextWakeUp() const;
    // An exchange is in progress (OnTick would do nothing).
    bool inStep() const { return inStep_; }
    // Keep-alives sent on this session so far.
    int keepAlivesSent() const { return keepAlivesSent_; }

  private:
    struct Job {
        OperationId id = 0;
        std::unique_ptr<Operation> operation;
        Moment due{0};
        bool cancelled = false;
    };
    struct Subscription {
        StatusSubscription subscription;
        Moment due{0};
    };
    struct Timer {
        Moment due{0};
        Delivery delivery;
    };

    Exchanges MakeExchanges();
    void Note(Answer answer, Moment startedAt);
    void Post(Delivery delivery);
    void Flush();
    void ScheduleChanged();
    void Emit(SessionEvent event);
    void RunTimers(Moment now);
    void RunStep();
    void RunPoll(SubscriptionId id);
    bool KeepAliveDue(Moment now);
    void SendKeepAliveNow(Moment now);
    void UpdateCountdown(Moment now);
    void AfterExchange();
    void EndLink(const Failure& why, ConnectionState next);
    void EnterLinkLost();
    void FinishDisconnect();
    void AbandonAll(const Failure& why);
    void DropCancelled();
    std::optional<SubscriptionId> DueSubscription(Moment now) const;

    const Clock& clock_;
    SessionTimings timings_;
    std::unique_ptr<Link> link_;
    std::string address_;
    ConnectionState state_ = ConnectionState::Disconnected;

    std::optional<Job> current_;
    std::deque<Job> queue_;
    std::map<SubscriptionId, Subscription> subscriptions_;
    std::map<TimerId, Timer> timers_;
    std::map<ListenerId, std::function<void(const SessionEvent&)>> listeners_;
    std::deque<Delivery> outbox_;
    std::function<void()> scheduleObserver_;
    std::uint64_t nextId_ = 0;

    bool inStep_ = false;
    bool flushing_ = false;
    bool lostPending_ = false;
    bool disconnectPending_ = false;
    std::optional<Moment> firstUnanswered_;
    Moment keepAliveDue_{0};
    std::optional<Moment> panelLockedUntil_;
    int countdownShown_ = 0;
    int keepAlivesSent_ = 0;
    bool inServiceMode_ = false;
    std::optional<std::string> serviceModeLostAt_;
};

} // namespace kovl::device
