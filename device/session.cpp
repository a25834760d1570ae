#include "device/session.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "device/session_texts.h"
#include "protocol/link_failures.h"

namespace kovl::device {

RequestHeader StatusRequest(StatusRequestKind kind) {
    return kind == StatusRequestKind::Monitoring ? StatusRequestMonitoring()
                                                 : StatusRequestService();
}

Session::Session(const Clock& clock, SessionTimings timings) : clock_(clock), timings_(timings) {}

Session::~Session() {
    // Nobody is told any more: the windows that would listen are going too.
    outbox_.clear();
    listeners_.clear();
}

void Session::SetTimings(const SessionTimings& timings) {
    timings_ = timings;
    keepAliveDue_ = std::min(keepAliveDue_, clock_.Now() + timings_.keepAlive);
    ScheduleChanged();
}

bool Session::connected() const {
    return state_ == ConnectionState::Connected || state_ == ConnectionState::Authorised;
}

void Session::Attach(std::unique_ptr<Link> link, std::string address) {
    if (connected())
        Disconnect();
    link_ = std::move(link);
    address_ = std::move(address);
    state_ = ConnectionState::Connected;
    firstUnanswered_.reset();
    lostPending_ = false;
    disconnectPending_ = false;
    inServiceMode_ = false;
    keepAliveDue_ = clock_.Now() + timings_.keepAlive;
    Emit({SessionEvent::Kind::StateChanged, std::nullopt, 0});
    Flush();
    ScheduleChanged();
}

void Session::SetAuthorised(bool authorised) {
    if (!connected())
        return;
    const ConnectionState next =
        authorised ? ConnectionState::Authorised : ConnectionState::Connected;
    if (next == state_)
        return;
    state_ = next;
    Emit({SessionEvent::Kind::StateChanged, std::nullopt, 0});
    Flush();
    ScheduleChanged();
}

void Session::Disconnect() {
    if (!connected())
        return;
    if (inStep_) {
        // The exchange in progress fails at once; the rest when it is through.
        disconnectPending_ = true;
        link_->Close();
        return;
    }
    FinishDisconnect();
}

void Session::LinkClosed() {
    if (!connected())
        return;
    if (inStep_) {
        lostPending_ = true;
        return;
    }
    EnterLinkLost();
}

bool Session::ServiceModeMayRemain(const std::string& address) const {
    return serviceModeLostAt_ && *serviceModeLostAt_ == address;
}

void Session::LockPanel(Milliseconds duration) {
    const Moment until = clock_.Now() + duration;
    if (!panelLockedUntil_ || until > *panelLockedUntil_)
        panelLockedUntil_ = until;
    UpdateCountdown(clock_.Now());
    if (!inStep_)
        Flush();
    ScheduleChanged();
}

bool Session::panelLocked() const {
    return panelLockedUntil_ && clock_.Now() < *panelLockedUntil_;
}

int Session::panelSecondsLeft() const {
    if (!panelLocked())
        return 0;
    const auto left = (*panelLockedUntil_ - clock_.Now()).count();
    return static_cast<int>((left + 999999) / 1000000);
}

Outcome<OperationId> Session::Start(std::unique_ptr<Operation> operation) {
    if (!connected())
        return Failure{FailureKind::Closed, linkLost() ? kLinkLostMessage : kNotConnectedMessage};
    const std::size_t waiting = queue_.size() + (current_ ? 1 : 0);
    if (waiting > kMaxQueuedOperations)
        return LinkBusy();
    const OperationId id = ++nextId_;
    queue_.push_back(Job{id, std::move(operation), clock_.Now(), false});
    ScheduleChanged();
    return id;
}

void Session::Cancel(OperationId id) {
    // Taken at the next tick: never from inside an exchange, and the caller hears of it later.
    if (current_ && current_->id == id)
        current_->cancelled = true;
    for (Job& job : queue_)
        if (job.id == id)
            job.cancelled = true;
    ScheduleChanged();
}

void Session::Hurry(OperationId id) {
    if (current_ && current_->id == id) {
        current_->due = std::min(current_->due, clock_.Now());
        ScheduleChanged();
    }
}

SubscriptionId Session::Subscribe(StatusSubscription subscription) {
    const SubscriptionId id = ++nextId_;
    const Moment due = clock_.Now() + subscription.interval;
    subscriptions_[id] = Subscription{std::move(subscription), due};
    ScheduleChanged();
    return id;
}

void Session::Unsubscribe(SubscriptionId id) {
    subscriptions_.erase(id);
}

TimerId Session::After(Milliseconds delay, Delivery delivery) {
    const TimerId id = ++nextId_;
    timers_[id] = Timer{clock_.Now() + std::max(delay, Milliseconds{0}), std::move(delivery)};
    ScheduleChanged();
    return id;
}

void Session::CancelTimer(TimerId id) {
    timers_.erase(id);
}

ListenerId Session::Listen(std::function<void(const SessionEvent&)> listener) {
    const ListenerId id = ++nextId_;
    listeners_[id] = std::move(listener);
    return id;
}

void Session::StopListening(ListenerId id) {
    listeners_.erase(id);
}

void Session::ScheduleChanged() {
    if (scheduleObserver_ && !inStep_)
        scheduleObserver_();
}

void Session::Post(Delivery delivery) {
    outbox_.push_back(std::move(delivery));
}

void Session::Flush() {
    // A delivery may open a nested event loop (a message box); what comes meanwhile waits for
    // the outer loop here.
    if (flushing_ || inStep_)
        return;
    flushing_ = true;
    while (!outbox_.empty()) {
        Delivery delivery = std::move(outbox_.front());
        outbox_.pop_front();
        if (delivery)
            delivery();
    }
    flushing_ = false;
}

void Session::Emit(SessionEvent event) {
    Post([this, event = std::move(event)] {
        // A copy: a listener may stop listening (or start) while it is told.
        const auto listeners = listeners_;
        for (const auto& [id, listener] : listeners)
            if (listeners_.count(id) != 0 && listener)
                listener(event);
    });
}

Exchanges Session::MakeExchanges() {
    return Exchanges(*link_, clock_,
                     [this](Answer answer, Moment startedAt) { Note(answer, startedAt); });
}

void Session::Note(Answer answer, Moment startedAt) {
    switch (answer) {
    case Answer::Answered:
        firstUnanswered_.reset();
        break;
    case Answer::Unanswered:
        if (!firstUnanswered_)
            firstUnanswered_ = startedAt;
        if (clock_.Now() - *firstUnanswered_ >= timings_.silence)
            lostPending_ = true;
        break;
    case Answer::Closed:
        // The user's own disconnect closes the link under the exchange: no loss.
        if (!disconnectPending_)
            lostPending_ = true;
        break;
    case Answer::NotSent:
        break;
    }
}

void Session::AfterExchange() {
    if (disconnectPending_) {
        FinishDisconnect();
        return;
    }
    if (lostPending_)
        EnterLinkLost();
}

void Session::AbandonAll(const Failure& why) {
    auto post = [this](Delivery d) { Post(std::move(d)); };
    if (current_) {
        current_->operation->Abandon(why, post);
        current_.reset();
    }
    while (!queue_.empty()) {
        Job job = std::move(queue_.front());
        queue_.pop_front();
        job.operation->Abandon(why, post);
    }
    auto subscriptions = std::move(subscriptions_);
    subscriptions_.clear();
    for (auto& [id, subscription] : subscriptions)
        if (subscription.subscription.stopped)
            Post([stopped = subscription.subscription.stopped, why] { stopped(why); });
    timers_.clear();
}

void Session::EndLink(const Failure& why, ConnectionState next) {
    lostPending_ = false;
    disconnectPending_ = false;
    firstUnanswered_.reset();
    state_ = next;
    AbandonAll(why);
    if (link_)
        link_->Close();
    link_.reset();
    panelLockedUntil_.reset();
    UpdateCountdown(clock_.Now());
}

void Session::EnterLinkLost() {
    if (!connected())
        return;
    const bool inServiceMode = inServiceMode_;
    if (inServiceMode)
        serviceModeLostAt_ = address_;
    inServiceMode_ = false;
    const Failure why{FailureKind::Closed,
                      inServiceMode ? kLinkLostInServiceModeMessage : kLinkLostMessage};
    EndLink(why, ConnectionState::LinkLost);
    Emit({SessionEvent::Kind::LinkLost, why, 0});
    Emit({SessionEvent::Kind::StateChanged, std::nullopt, 0});
    Flush();
}

void Session::FinishDisconnect() {
    // A device left in service mode (its leave command went unanswered) is remembered as after
    // a lost link.
    if (inServiceMode_)
        serviceModeLostAt_ = address_;
    inServiceMode_ = false;
    EndLink(Failure{FailureKind::Closed, kLinkClosedMessage}, ConnectionState::Disconnected);
    Emit({SessionEvent::Kind::StateChanged, std::nullopt, 0});
    Flush();
}

} // namespace kovl::device
