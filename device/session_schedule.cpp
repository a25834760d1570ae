// What the session runs when: the timers, the step of the operation in progress, the status
// polls and the keep-alive, one exchange per tick, and when the next tick is due.
#include <algorithm>
#include <utility>
#include <vector>

#include "device/session.h"
#include "protocol/link_failures.h"

namespace kovl::device {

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

} // namespace kovl::device
