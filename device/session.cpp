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

void Session::OnTick(Moment now) {
    if (inStep_)
        return;
    if (flushing_) {
        // A window is handling a result (a message box may be open): only the keep-alive,
        // which delivers nothing, keeps the connection meanwhile.
        if (KeepAliveDue(now))
            SendKeepAliveNow(now);
        return;
    }
    RunTimers(now);
    UpdateCountdown(now);
    if (connected()) {
        DropCancelled();
        if (!current_ && !queue_.empty()) {
            current_ = std::move(queue_.front());
            queue_.pop_front();
            current_->due = std::max(current_->due, now);
        }
        if (current_) {
            if (current_->due <= now)
                RunStep();
        } else if (const auto due = DueSubscription(now)) {
            RunPoll(*due);
        } else if (KeepAliveDue(now)) {
            SendKeepAliveNow(now);
        }
    }
    Flush();
}

void Session::DropCancelled() {
    auto post = [this](Delivery d) { Post(std::move(d)); };
    if (current_ && current_->cancelled) {
        current_->operation->Abandon(OperationCancelled(), post);
        current_.reset();
    }
    for (auto job = queue_.begin(); job != queue_.end();) {
        if (!job->cancelled) {
            ++job;
            continue;
        }
        job->operation->Abandon(OperationCancelled(), post);
        job = queue_.erase(job);
    }
}

std::optional<Moment> Session::NextWakeUp() const {
    const Moment now = clock_.Now();
    std::optional<Moment> next;
    auto consider = [&next](Moment moment) {
        if (!next || moment < *next)
            next = moment;
    };
    // While a delivery runs only the keep-alive can go (see OnTick).
    if (flushing_) {
        if (authorised())
            consider(keepAliveDue_);
        return next;
    }
    for (const auto& [id, timer] : timers_)
        consider(timer.due);
    if (panelLocked()) {
        // The countdown moves at every whole second.
        const auto left = (*panelLockedUntil_ - now).count();
        consider(now + Moment{(left - 1) % 1000000 + 1});
    } else if (countdownShown_ != 0) {
        consider(now);
    }
    if (!outbox_.empty())
        consider(now);
    if (!connected())
        return next;
    if (current_) {
        consider(current_->cancelled ? now : current_->due);
    } else if (!queue_.empty()) {
        consider(now);
    } else if (authorised()) {
        for (const auto& [id, subscription] : subscriptions_)
            consider(subscription.due);
        consider(keepAliveDue_);
    }
    return next;
}

void Session::RunTimers(Moment now) {
    std::vector<std::pair<Moment, TimerId>> due;
    for (const auto& [id, timer] : timers_)
        if (timer.due <= now)
            due.emplace_back(timer.due, id);
    std::sort(due.begin(), due.end());
    for (const auto& [moment, id] : due) {
        auto found = timers_.find(id);
        if (found == timers_.end())
            continue;
        Post(std::move(found->second.delivery));
        timers_.erase(found);
    }
}

void Session::UpdateCountdown(Moment now) {
    int left = 0;
    if (panelLockedUntil_ && now < *panelLockedUntil_)
        left = static_cast<int>(((*panelLockedUntil_ - now).count() + 999999) / 1000000);
    else
        panelLockedUntil_.reset();
    if (left == countdownShown_)
        return;
    countdownShown_ = left;
    Emit({SessionEvent::Kind::PanelCountdown, std::nullopt, left});
}

void Session::RunStep() {
    Job& job = *current_;
    Exchanges exchanges = MakeExchanges();
    StepContext context(exchanges, [this](Delivery d) { Post(std::move(d)); });
    inStep_ = true;
    const Operation::Next next = job.operation->Step(context);
    inStep_ = false;
    const StepEffects& effects = context.effects();
    if (effects.inServiceMode) {
        inServiceMode_ = *effects.inServiceMode;
        if (!inServiceMode_)
            serviceModeLostAt_.reset();
    }
    if (effects.lockPanel)
        LockPanel(*effects.lockPanel);
    if (!next) {
        current_.reset();
    } else if (job.cancelled) {
        job.operation->Abandon(OperationCancelled(), [this](Delivery d) { Post(std::move(d)); });
        current_.reset();
    } else {
        job.due = *next;
    }
    AfterExchange();
}

std::optional<SubscriptionId> Session::DueSubscription(Moment now) const {
    if (!authorised())
        return std::nullopt;
    std::optional<SubscriptionId> earliest;
    Moment earliestDue{0};
    for (const auto& [id, subscription] : subscriptions_)
        if (subscription.due <= now && (!earliest || subscription.due < earliestDue)) {
            earliest = id;
            earliestDue = subscription.due;
        }
    return earliest;
}

void Session::RunPoll(SubscriptionId id) {
    Subscription& subscription = subscriptions_.at(id);
    const RequestHeader request = StatusRequest(subscription.subscription.request);
    Exchanges exchanges = MakeExchanges();
    inStep_ = true;
    Outcome<ReceivedStatus> polled = exchanges.ReadStatus(request);
    inStep_ = false;
    // The interval counts from the end of the poll, as a timer restarted by its handler.
    if (auto found = subscriptions_.find(id); found != subscriptions_.end()) {
        found->second.due = clock_.Now() + found->second.subscription.interval;
        Post([this, id, polled = std::move(polled)] {
            auto still = subscriptions_.find(id);
            if (still == subscriptions_.end() || !still->second.subscription.polled)
                return;
            // A copy: the handler may unsubscribe.
            auto handler = still->second.subscription.polled;
            if (!handler(polled))
                subscriptions_.erase(id);
        });
    }
    AfterExchange();
}

bool Session::KeepAliveDue(Moment now) {
    if (!connected() || now < keepAliveDue_)
        return false;
    if (!authorised() || panelLocked()) {
        // The period passes without one, as a timer that finds the panel locked.
        while (keepAliveDue_ <= now)
            keepAliveDue_ += timings_.keepAlive;
        return false;
    }
    // Held back while an operation runs; sent when it is over.
    return !busy();
}

void Session::SendKeepAliveNow(Moment now) {
    Exchanges exchanges = MakeExchanges();
    inStep_ = true;
    const Status sent = exchanges.KeepAlive();
    inStep_ = false;
    if (sent)
        ++keepAlivesSent_;
    keepAliveDue_ = now + timings_.keepAlive;
    // A keep-alive that cannot be sent means the connection is gone.
    if (!sent && sent.kind() != FailureKind::Busy && !disconnectPending_)
        lostPending_ = true;
    AfterExchange();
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
