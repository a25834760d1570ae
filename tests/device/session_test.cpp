// The session of the Wi-Fi tool on the simulator's own handler over the in-memory link: the
// keep-alive, one exchange at a time (operations queue, polls wait for them), the link lost
// once (silence, a close), the user's disconnect, the panel's countdown.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/block_operations.h"
#include "device/image_runs.h"
#include "device/service_mode_steps.h"
#include "device/session_texts.h"
#include "protocol/link_failures.h"
#include "tests/device/device_images.h"
#include "tests/device/simulated_device.h"

namespace kovl {
namespace {

using device::Session;
using device::SessionEvent;
using device::StatusRequestKind;
using device::StatusSubscription;
using test::SessionBench;

constexpr Milliseconds kSecond{1000};

// The arrival times of one function's requests on the virtual clock, in the order received. Exact
// comparisons with multiples of a period work because that clock moves only when the bench runs
// it.
std::vector<Milliseconds> TimesOf(const test::SimulatedDevice& device, std::uint8_t function) {
    std::vector<Milliseconds> times;
    for (const auto& seen : device.RequestsOf(function))
        times.push_back(seen.at);
    return times;
}

Reaction Silent() {
    return Reaction{Answer::Silent};
}

// What one subscriber has seen. Polls counts answered and failed ones alike, so the difference
// from answered is the number of failures; stopped keeps each reason, so a second notice would
// show.
struct Poll {
    int polls = 0;
    int answered = 0;
    std::vector<Failure> stopped;
};

// The callbacks refer to the given Poll, which must outlive any call the session can still make. A
// failed poll also returns true, and the polling goes on after it.
StatusSubscription Counting(Poll& poll, Milliseconds interval,
                            StatusRequestKind kind = StatusRequestKind::Monitoring) {
    StatusSubscription subscription;
    subscription.interval = interval;
    subscription.request = kind;
    subscription.polled = [&poll](const Outcome<ReceivedStatus>& status) {
        ++poll.polls;
        poll.answered += status ? 1 : 0;
        return true;
    };
    subscription.stopped = [&poll](const Failure& why) { poll.stopped.push_back(why); };
    return subscription;
}

TEST(DeviceSession, TheKeepAliveGoesEvery59SecondsOnlyWhileAuthorisedAndThePanelIsFree) {
    SessionBench bench(test::DeviceTestImage());
    // Attach() leaves the session unauthorised, which is what the first part needs; Connect(),
    // used by the other tests, is enough by itself for the keep-alives to run.
    bench.session.Attach(bench.device.TakeLink(), "simulated");
    // Long enough for two periods, at 59 s and 118 s, to pass without a keep-alive.
    bench.RunFor(Milliseconds{130000});
    EXPECT_TRUE(TimesOf(bench.device, kFunctionKeepAlive).empty()); // not authorised

    bench.session.SetAuthorised(true);
    const Milliseconds start = bench.Now();
    // Runs from 130 s to 248.1 s. The periods at 177 s and 236 s fall inside, the next one at 295
    // s does not.
    bench.RunFor(Milliseconds{2 * 59000 + 100});
    // The periods of the connection, not of the authorisation.
    const auto times = TimesOf(bench.device, kFunctionKeepAlive);
    ASSERT_EQ(times.size(), 2u);
    // 177 s is only 47 s after the authorisation, so the period was not started anew by it.
    EXPECT_EQ(times[0], Milliseconds{3 * 59000});
    EXPECT_EQ(times[1], Milliseconds{4 * 59000});
    EXPECT_GE(times[0], start);

    // Locked when one is due: that one is skipped, the next goes.
    bench.RunUntil([&] { return bench.Now() >= Milliseconds{5 * 59000 - 500}; });
    // Locked from 294.5 s to 304.5 s, across the keep-alive due at 295 s.
    bench.session.LockPanel(Milliseconds{10000});
    bench.RunFor(Milliseconds{59000 + 1000});
    const auto later = TimesOf(bench.device, kFunctionKeepAlive);
    // Two from before and one more. A skipped keep-alive is not made up for when the lock ends;
    // the next is at its regular time, 354 s.
    ASSERT_EQ(later.size(), 3u);
    EXPECT_EQ(later.back(), Milliseconds{6 * 59000});
}

TEST(DeviceSession, AKeepAliveDueDuringAnOperationWaitsForItsEnd) {
    SessionBench bench(test::DeviceTestImage());
    // Shortens the keep-alive period to 500 ms, so that several fall due within one read, and
    // leaves the silence limit as it is.
    bench.session.SetTimings({Milliseconds{500}, device::kSilenceLimit});
    bench.Connect();
    bool done = false;
    ASSERT_TRUE(bench.session.Start(device::MakeWholeRead({}, {nullptr, [&](const auto& read) {
                                                                   EXPECT_TRUE(read.ok());
                                                                   done = true;
                                                               }})));
    ASSERT_TRUE(bench.RunUntil([&] { return done; }));
    // Gives the waiting keep-alive time to go out, while staying well below a period of 500 ms.
    bench.RunFor(Milliseconds{100});
    const auto reads = bench.device.RequestsOf(kFunctionRead);
    const Milliseconds lastPage = reads.back().at;
    EXPECT_GT(lastPage, Milliseconds{1500}); // the read outlasts several periods
    const auto keepAlives = TimesOf(bench.device, kFunctionKeepAlive);
    // All the periods that passed during the read end in a single keep-alive, not in a burst of
    // them.
    ASSERT_EQ(keepAlives.size(), 1u);
    EXPECT_GE(keepAlives.front(), lastPage);
}

TEST(DeviceSession, APollNeverComesBetweenTheStepsOfAnOperation) {
    SessionBench bench(test::DeviceTestImage());
    bench.Connect();
    Poll poll;
    // With 3 ms a poll is due practically all the time, so any gap the operation left open would
    // be filled by one.
    bench.session.Subscribe(Counting(poll, Milliseconds{3}));
    bench.RunFor(Milliseconds{100});
    // Proves that the polls really flow before the write starts; otherwise their absence below
    // would mean nothing.
    ASSERT_GT(poll.answered, 5);

    // Page 22, a second's pause, page 23: the link stays the write's throughout.
    LimiterInformationBytes text{};
    text[0] = 'K';
    bool written = false;
    ASSERT_TRUE(bench.session.Start(
        device::MakeInformationWrite(text, [&](const Status& status) { written = status.ok(); })));
    ASSERT_TRUE(bench.RunUntil([&] { return written; }));
    bench.RunFor(Milliseconds{50});
    const auto& requests = bench.device.requests();
    // Starting values that cross over: with no write found, or only one, first is not below last
    // and the assertion stops the test before the indices are used.
    std::size_t first = requests.size(), last = 0;
    for (std::size_t i = 0; i < requests.size(); ++i)
        if (requests[i].request.function == kFunctionWrite) {
            first = std::min(first, i);
            last = i;
        }
    ASSERT_LT(first, last);
    EXPECT_GE(requests[last].at - requests[first].at, kLimiterInformationPagePause);
    // The range goes one past the second write, so the request that follows it must not be a poll
    // either. The 50 ms run above is there so that later requests exist.
    for (std::size_t i = first; i <= last + 1; ++i)
        EXPECT_NE(requests[i].request.function, kFunctionStatus) << i;
    // The poll goes on after it, with its own length field.
    EXPECT_EQ(requests.back().request.function, kFunctionStatus);
    EXPECT_EQ(requests.back().request.lengthHigh, 0xA2);
}

TEST(DeviceSession, OperationsQueueInTheirOrderAndAFullQueueIsRefused) {
    SessionBench bench(test::DeviceTestImage());
    bench.Connect();
    std::vector<std::size_t> order;
    // The pages are deliberately not in ascending order, so the result shows the order of starting
    // and not a sorting by page.
    for (const std::size_t page : {6u, 5u, 0u, 1u, 2u})
        ASSERT_TRUE(bench.session.Start(
            device::MakeBlockRead(page, [&order, page](const Outcome<PageBytes>& read) {
                EXPECT_TRUE(read.ok());
                order.push_back(page);
            })));
    // Five operations have been accepted and the clock has not moved since, so none of them has
    // made room. The sixth is turned away in the return value, with the Busy kind.
    const auto refused = bench.session.Start(device::MakeBlockRead(3, nullptr));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.kind(), FailureKind::Busy);
    ASSERT_TRUE(bench.RunUntil([&] { return order.size() == 5; }));
    EXPECT_EQ(order, (std::vector<std::size_t>{6, 5, 0, 1, 2}));
}

TEST(DeviceSession, FiveSecondsWithoutAnAnswerIsLinkLostOnceAndEverythingStops) {
    SessionBench bench(test::DeviceTestImage());
    bench.Connect();
    Poll poll;
    bench.session.Subscribe(Counting(poll, Milliseconds{300}));
    bench.RunFor(Milliseconds{1000});
    ASSERT_GT(poll.answered, 0);
    // Ready, then not a page more: the run asks again and again until the link counts as lost.
    bench.device.plan = [](const ParsedRequest& request, std::size_t) {
        // The readiness question is answered and the rest is silent, so the read gets past its
        // first step and fails on the pages.
        return request.function == kFunctionRead && request.subCode == kReadReadiness ? Reaction{}
                                                                                      : Silent();
    };
    const Milliseconds silentFrom = bench.Now();
    std::optional<Failure> read;
    ASSERT_TRUE(bench.session.Start(device::MakeWholeRead(
        {}, {nullptr, [&](const Outcome<device::SharedImage>& done) { read = done.failure(); }})));
    // This read never gets its turn. Its callback must still be called with the failure, or its
    // owner would wait for ever.
    std::optional<Failure> queued;
    ASSERT_TRUE(bench.session.Start(device::MakeBlockRead(
        6, [&](const Outcome<PageBytes>& done) { queued = done.failure(); })));
    ASSERT_TRUE(bench.RunUntil([&] { return bench.session.linkLost(); }));
    const Milliseconds lostAt = bench.Now();
    // The last answer, the one to the readiness question, comes after this moment, so the loss
    // cannot be earlier than the full limit. The upper bound leaves 2.5 s for it to be noticed.
    EXPECT_GE(lostAt - silentFrom, device::kSilenceLimit);
    EXPECT_LE(lostAt - silentFrom, device::kSilenceLimit + Milliseconds{2500});
    // Keeps running long after the loss, so that a repeated event or a second stop notice would be
    // counted below.
    bench.RunFor(Milliseconds{30000});

    const auto lost = bench.EventsOf(SessionEvent::Kind::LinkLost);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].failure->message, device::kLinkLostMessage);
    ASSERT_EQ(poll.stopped.size(), 1u);
    EXPECT_EQ(poll.stopped[0].message, device::kLinkLostMessage);
    ASSERT_TRUE(read && queued);
    EXPECT_EQ(read->message, device::kLinkLostMessage);
    EXPECT_EQ(queued->message, device::kLinkLostMessage);
    // Nothing talks to the device any more, and nothing new starts.
    const std::size_t requests = bench.device.requests().size();
    // Two minutes hold two keep-alive periods of 59 s and a great many poll intervals, and none of
    // them may send anything.
    bench.RunFor(Milliseconds{120000});
    EXPECT_EQ(bench.device.requests().size(), requests);
    EXPECT_FALSE(bench.session.Start(device::MakeBlockRead(6, nullptr)).ok());
    // No wake-up time means that no timer is left behind: polls, keep-alive and retries have all
    // ended.
    EXPECT_FALSE(bench.session.NextWakeUp().has_value());
}

TEST(DeviceSession, AnAnswerNowAndThenKeepsTheLink) {
    SessionBench bench(test::DeviceTestImage());
    bench.Connect();
    Poll poll;
    bench.session.Subscribe(Counting(poll, Milliseconds{300}));
    // Three of four polls unanswered: never 5 s in a row.
    bench.device.plan = [](const ParsedRequest&, std::size_t earlier) {
        // Remainders 0, 1 and 2 are silent and 3 is answered. Each answer starts the count of
        // silence afresh, so the limit is never reached although three quarters of the requests
        // fail.
        return earlier % 4 == 3 ? Reaction{} : Silent();
    };
    bench.RunFor(Milliseconds{60000});
    EXPECT_FALSE(bench.session.linkLost());
    EXPECT_GT(poll.answered, 5);
    // Three failures to each answer make more than three polls per answered one, so the plan did
    // take effect.
    EXPECT_GT(poll.polls, 3 * poll.answered);
}

TEST(DeviceSession, AClosedLinkIsLostAtOnce) {
    SessionBench bench(test::DeviceTestImage());
    bench.Connect();
    Poll poll;
    bench.session.Subscribe(Counting(poll, Milliseconds{300}));
    bench.device.CloseAfter(Milliseconds{1000});
    ASSERT_TRUE(bench.RunUntil([&] { return bench.session.linkLost(); }));
    // The close comes at 1000 ms and the next poll at most about 300 ms later. The bound lies far
    // below the silence limit, so the loss was seen from the close itself.
    EXPECT_LE(bench.Now(), Milliseconds{1400});
    EXPECT_EQ(bench.EventsOf(SessionEvent::Kind::LinkLost).size(), 1u);

    // The adapter's own report of a close does the same.
    SessionBench second(test::DeviceTestImage());
    second.Connect();
    // Reported twice on purpose: the second report must not raise another event.
    second.session.LinkClosed();
    second.session.LinkClosed();
    second.RunFor(Milliseconds{10});
    EXPECT_TRUE(second.session.linkLost());
    EXPECT_EQ(second.EventsOf(SessionEvent::Kind::LinkLost).size(), 1u);
}

TEST(DeviceSession, LostInServiceModeItSaysSoAndTheNextConnectionKnows) {
    SessionBench bench(test::DeviceTestImage());
    bench.Connect();
    // The flag false marks a command that does not leave. Even with no action and no relays set,
    // an acknowledged service command puts the session in service mode.
    ASSERT_TRUE(bench.session.Start(
        device::MakeServiceCommand(ServiceModeCommand(0, ServiceAction::None, 0), false)));
    ASSERT_TRUE(bench.RunUntil([&] { return !bench.session.busy(); }));
    EXPECT_TRUE(bench.session.inServiceMode());
    bench.session.LinkClosed();
    bench.RunFor(Milliseconds{10});
    const auto lost = bench.EventsOf(SessionEvent::Kind::LinkLost);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].failure->message, device::kLinkLostInServiceModeMessage);
    EXPECT_TRUE(bench.session.ServiceModeMayRemain("simulated"));
    // The memory belongs to the name given at the connection, so another device is not suspected.
    EXPECT_FALSE(bench.session.ServiceModeMayRemain("192.168.4.1"));

    // Connected again: the leave command, acknowledged, settles it.
    bench.Connect();
    // Connecting again does not clear the memory; only the acknowledged leave command below does.
    EXPECT_TRUE(bench.session.ServiceModeMayRemain("simulated"));
    ASSERT_TRUE(bench.session.Start(device::MakeServiceCommand(LeaveServiceModeCommand(), true)));
    ASSERT_TRUE(bench.RunUntil([&] { return !bench.session.busy(); }));
    EXPECT_FALSE(bench.session.ServiceModeMayRemain("simulated"));
    EXPECT_FALSE(bench.session.inServiceMode());
    // The leave command locks the panel from the session itself, without the service mode object
    // taking part.
    EXPECT_TRUE(bench.session.panelLocked());
    EXPECT_FALSE(bench.device.simulator().model().service.serviceMode);
}

TEST(DeviceSession, TheUsersDisconnectEndsTheOperationWithoutALinkLost) {
    SessionBench bench(test::DeviceTestImage());
    bench.Connect();
    std::optional<Failure> ended;
    // Written by the progress callback, so that the test can tell how far the read has come.
    std::size_t pages = 0;
    ASSERT_TRUE(bench.session.Start(device::MakeWholeRead(
        {}, {[&](const device::RunProgress& progress) { pages = progress.done; },
             [&](const Outcome<device::SharedImage>& read) { ended = read.failure(); }})));
    // Waits until the read is well under way, so the disconnect hits a running operation and not
    // one still starting.
    ASSERT_TRUE(bench.RunUntil([&] { return pages >= 100; }));
    bench.session.Disconnect();
    bench.RunFor(Milliseconds{10});
    ASSERT_TRUE(ended.has_value());
    // The operation ends with the message for a closed link, not for a lost one, and no event of a
    // loss is raised: ending the connection on purpose is no failure to announce.
    EXPECT_EQ(ended->message, kLinkClosedMessage);
    EXPECT_TRUE(bench.EventsOf(SessionEvent::Kind::LinkLost).empty());
    EXPECT_EQ(bench.session.state(), device::ConnectionState::Disconnected);
}

TEST(DeviceSession, ThePanelLockCountsDownEverySecond) {
    SessionBench bench(test::DeviceTestImage());
    bench.Connect();
    bench.session.LockPanel(device::kServicePanelLock);
    EXPECT_TRUE(bench.session.panelLocked());
    EXPECT_EQ(bench.session.panelSecondsLeft(), 10);
    // Two seconds more than the lock, so that any event after the 0 would show up in the list.
    bench.RunFor(Milliseconds{12000});
    std::vector<int> seconds;
    for (const auto& event : bench.EventsOf(SessionEvent::Kind::PanelCountdown))
        seconds.push_back(event.secondsLeft);
    // Eleven events for ten seconds: the full 10 is announced at the start and the 0 when the
    // panel is free again.
    EXPECT_EQ(seconds, (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_FALSE(bench.session.panelLocked());
    EXPECT_EQ(device::PanelWaitText(7), "Подождите 7 с…");
}

TEST(DeviceSession, EachSubscriberHasItsIntervalAndItsRequest) {
    SessionBench bench(test::DeviceTestImage());
    bench.Connect();
    Poll board, tuning;
    bench.session.Subscribe(Counting(board, Milliseconds{500}));
    const auto id =
        bench.session.Subscribe(Counting(tuning, Milliseconds{1000}, StatusRequestKind::Service));
    // The 50 ms extra let the polls due at exactly 10 s finish. That makes 10000 / 500 = 20
    // answers for the first subscriber and 10000 / 1000 = 10 for the second.
    bench.RunFor(Milliseconds{10050});
    EXPECT_EQ(board.answered, 20);
    EXPECT_EQ(tuning.answered, 10);
    int monitoring = 0, service = 0;
    for (const auto& seen : bench.device.RequestsOf(kFunctionStatus))
        (seen.request.lengthHigh == 0xA2 ? monitoring : service) += 1;
    EXPECT_EQ(monitoring, 20);
    EXPECT_EQ(service, 10);
    bench.session.Unsubscribe(id);
    // Two more polls would have fallen due in this time, so the unchanged count shows that the
    // subscription has ended.
    bench.RunFor(Milliseconds{2000});
    EXPECT_EQ(tuning.polls, 10);
}

} // namespace
} // namespace kovl
