#pragma once
// An operation on the device as a small state machine: the session runs its steps one at a time,
// each at the moment the previous one asked for, and nothing else uses the link from its first
// step to its last. A step makes at most a few exchanges and never waits on its own: a pause
// between exchanges is the moment of the next step. Results leave through Post, so the caller
// hears of them after the step, never from inside an exchange.

#include <functional>
#include <optional>

#include "device/exchanges.h"
#include "model/outcome.h"

namespace kovl::device {

// What an operation hands out to its caller, run after the step.
using Delivery = std::function<void()>;
using Poster = std::function<void(Delivery)>;

// What a step changes in the session itself, taken over as soon as the step is through (before a
// link lost in the same step is looked at).
struct StepEffects {
    std::optional<bool> inServiceMode; // the device acknowledged entering or leaving it
    std::optional<Milliseconds> lockPanel;
};

class StepContext {
  public:
    StepContext(Exchanges& exchanges, Poster post)
        : exchanges_(exchanges), post_(std::move(post)) {}

    Exchanges& exchanges() { return exchanges_; }
    Moment Now() const { return exchanges_.Now(); }
    // Runs `delivery` once the step is over.
    void Post(Delivery delivery) { post_(std::move(delivery)); }
    const Poster& poster() const { return post_; }
    StepEffects& effects() { return effects_; }

  private:
    Exchanges& exchanges_;
    Poster post_;
    StepEffects effects_;
};

class Operation {
  public:
    // The moment of the next step; none when the operation is over.
    using Next = std::optional<Moment>;

    virtual ~Operation() = default;
    virtual Next Step(StepContext& context) = 0;
    // The operation ends before its last step (cancelled, the link lost or closed): it tells its
    // caller `why` through `post`.
    virtual void Abandon(const Failure& why, const Poster& post) = 0;
};

// An operation of one step that calls `run` and posts its outcome to `done`: a block read or
// write, a clock exchange, a service command.
template <class T> class SingleStep final : public Operation {
  public:
    using Run = std::function<Outcome<T>(Exchanges&)>;
    using DoneSink = std::function<void(const Outcome<T>&)>;
    SingleStep(Run run, DoneSink done) : run_(std::move(run)), done_(std::move(done)) {}

    Next Step(StepContext& context) override {
        Outcome<T> outcome = run_(context.exchanges());
        if (done_)
            context.Post([done = done_, outcome] { done(outcome); });
        return std::nullopt;
    }
    void Abandon(const Failure& why, const Poster& post) override {
        if (done_)
            post([done = done_, why] { done(Outcome<T>(why)); });
    }

  private:
    Run run_;
    DoneSink done_;
};

} // namespace kovl::device
