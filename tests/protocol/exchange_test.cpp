/*
 * Runs single request-and-reply exchanges against a scripted device and checks the bytes, the kind
 * of failure and the moment of the writes. Time is read from the device's clock, so pauses and
 * time-outs can be compared to the millisecond. The main danger is a reply that arrives after its
 * time-out: page replies all have the same length, so it could pass for the answer to the next
 * request. The tests take the defences one by one: clearing the input before a request, waiting
 * for quiet after a time-out, and limiting that wait.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "protocol/command_exchanges.h"
#include "protocol/exchange.h"
#include "protocol/replies.h"
#include "protocol/request_frames.h"
#include "tests/protocol/scripted_wifi_device.h"

namespace kovl {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The context is text for the user: a failure message ends with it, as in "(страница 6)".
ExchangeRequest PageRead(std::uint16_t page) {
    ExchangeRequest request;
    request.header = ReadBlockPageRequest(page);
    request.replySize = kPageReplySize;
    request.context = "страница " + std::to_string(page);
    return request;
}

// An exchange returns the reply whole, with the byte that follows the 528 of the page, so the
// expectation is built in full too.
Bytes PageReplyBytes(ConstBytes page) {
    const auto reply = PageReply(page);
    return {reply.begin(), reply.end()};
}

class ExchangeTest : public testing::Test {
  protected:
    // A page holds one value throughout, 7 more than the page before it (modulo 256), so a reply
    // shows where it came from: page 1 holds 8, page 2 holds 15.
    ExchangeTest() {
        for (std::size_t page = 0; page < kPageCount; ++page)
            std::fill_n(device.image().page(page).begin(), kPageSize,
                        static_cast<std::uint8_t>(page * 7 + 1));
    }
    // The first request of `page` gets `reaction`, every other request a proper answer.
    void FirstRequestOf(std::uint16_t page, Reaction reaction) {
        // The page and the reaction are captured by value, because the plan is called after this
        // method has returned.
        device.plan = [=](const ParsedRequest& request, std::size_t earlier) {
            return request.page == page && earlier == 0 ? reaction : Reaction{};
        };
    }
    ScriptedWifiDevice device;
};

TEST_F(ExchangeTest, AWriteSendsHeaderThenDataBlockWithItsPausesThenReadsTheReply) {
    ExchangeRequest request;
    request.header = WriteModeOrOptionsRequest(2);
    request.dataBlock = PageWithNameDataBlock(Bytes(kPageSize, 0x31), "Иванов");
    request.pauses = {Milliseconds{3}, Milliseconds{4}};
    request.replySize = kAcknowledgementSize;

    // Starting at 100 gives the times checked below: the header at 100, the block at 103 after the
    // first pause, and the end at 107 after the second, as the reply comes at once.
    device.client().Pause(Milliseconds{100});
    const auto reply = Exchange(device.client(), request);
    ASSERT_TRUE(reply) << reply.message();
    EXPECT_EQ(reply.value(), (Bytes{0xAA, 0xBB, 0xC5}));

    ASSERT_EQ(device.writes().size(), 2u);
    EXPECT_EQ(device.writes()[0].bytes, Bytes(request.header.begin(), request.header.end()));
    EXPECT_EQ(device.writes()[0].at, Milliseconds{100});
    EXPECT_EQ(device.writes()[1].bytes, request.dataBlock);
    EXPECT_EQ(device.writes()[1].at, Milliseconds{103});
    EXPECT_EQ(device.clock().Now(), Milliseconds{107});
}

TEST_F(ExchangeTest, AReplyThatCameAfterItsTimeOutIsDroppedByTheNextExchange) {
    // Without settling, only the clearing before the request stands between the late reply of
    // page 1, waiting in the input, and the request for page 2.
    ExchangeTimings timings;
    timings.settleTime = Milliseconds{0};
    FirstRequestOf(1, {Answer::Late, Milliseconds{1100}});

    const auto first = Exchange(device.client(), PageRead(1), timings);
    ASSERT_EQ(first.kind(), FailureKind::Timeout);
    // The first exchange gives up at 1000 ms and its reply is due at 1100, so after this pause, at
    // 1200, the reply is waiting in the input.
    device.client().Pause(Milliseconds{200});

    const auto second = Exchange(device.client(), PageRead(2), timings);
    ASSERT_TRUE(second) << second.message();
    EXPECT_EQ(second.value(), PageReplyBytes(device.image().page(2)));
}

TEST_F(ExchangeTest, ALateReplyThatComesWhileSettlingIsDropped) {
    // The repeat follows the time-out at once, as a whole-image read does.
    FirstRequestOf(1, {Answer::Late, Milliseconds{1000} + kSettleTime / 2});
    // Both replies are for page 1, so the first byte tells them apart: 0x11 in the result would
    // mean that the late one was taken.
    device.image().page(1)[0] = 0x11;

    const auto first = Exchange(device.client(), PageRead(1));
    ASSERT_EQ(first.kind(), FailureKind::Timeout);
    EXPECT_EQ(device.clock().Now(), Milliseconds{1000});
    // The time-out leaves this mark, and the next exchange then waits for quiet before it sends.
    EXPECT_TRUE(device.client().LateReplyPossible());

    device.image().page(1)[0] = 0x22; // what the device holds by the time of the repeat
    const auto repeat = Exchange(device.client(), PageRead(1));
    ASSERT_TRUE(repeat) << repeat.message();
    EXPECT_EQ(repeat.value()[0], 0x22);
    EXPECT_FALSE(device.client().LateReplyPossible());
    // Quiet for the settle time before the request: 1000 + 125 + 250.
    EXPECT_EQ(device.writes()[1].at, Milliseconds{1000} + kSettleTime / 2 + kSettleTime);
}

TEST_F(ExchangeTest, TheReplyQueuedBehindALateOneIsNotTakenForTheNextRequest) {
    // Page 1's reply comes after the settling, during the repeat; the repeat's own reply
    // follows it and must not pass for page 2's.
    device.plan = [](const ParsedRequest& request, std::size_t earlier) {
        // The repeat goes out at 1250 ms, after the time-out and 250 ms of quiet. The first reply
        // is due at 1290, so two replies of page 1 end up on the line.
        if (request.page == 1 && earlier == 0)
            return Reaction{Answer::Late, Milliseconds{1000} + kSettleTime + Milliseconds{40}};
        return Reaction{Answer::Late, Milliseconds{30}};
    };

    ASSERT_EQ(Exchange(device.client(), PageRead(1)).kind(), FailureKind::Timeout);
    const auto repeat = Exchange(device.client(), PageRead(1));
    ASSERT_TRUE(repeat) << repeat.message();
    EXPECT_EQ(repeat.value(), PageReplyBytes(device.image().page(1)));

    const auto next = Exchange(device.client(), PageRead(2));
    ASSERT_TRUE(next) << next.message();
    EXPECT_EQ(next.value(), PageReplyBytes(device.image().page(2)));
}

TEST_F(ExchangeTest, ADrainAfterATimeOutEndsAtItsLimitWhateverThePeerSends) {
    FirstRequestOf(1, {Answer::Silent});
    ASSERT_EQ(Exchange(device.client(), PageRead(1)).kind(), FailureKind::Timeout);
    // A byte every 100 ms: never the 250 ms of quiet the drain waits for.
    for (int i = 0; i < 100; ++i)
        device.NoiseAfter(Milliseconds{100 * i});
    // The noise goes on for 9.9 seconds after the time-out, so the drain cannot end merely because
    // the bytes ran out.
    const auto repeat = ExchangeNotingSurplus(device.client(), PageRead(1));
    // What came is noise and the reply behind it: more than the reply.
    ASSERT_TRUE(repeat);
    EXPECT_GT(repeat.value().surplus, 0u);
    // The request went out once the drain gave up: the time-out, then two seconds.
    ASSERT_EQ(device.requests().size(), 2u);
    EXPECT_EQ(device.writes()[1].at, Milliseconds{1000} + kDrainLimit);
    // The mark stays even after a full reply, since the line never fell quiet and something late
    // may still come.
    EXPECT_TRUE(device.client().LateReplyPossible());
}

TEST_F(ExchangeTest, TheSurplusAfterAReplyIsToldToTheCallerWhoAsks) {
    FirstRequestOf(3, {Answer::WithSurplus});
    const auto reply = ExchangeNotingSurplus(device.client(), PageRead(3));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply.value().bytes, PageReplyBytes(device.image().page(3)));
    EXPECT_EQ(reply.value().surplus, 5u);
    // The surplus belongs to one exchange: the five bytes after the first reply are not counted
    // again here.
    const auto clean = ExchangeNotingSurplus(device.client(), PageRead(3));
    ASSERT_TRUE(clean);
    EXPECT_EQ(clean.value().surplus, 0u);
}

TEST_F(ExchangeTest, SurplusAfterTheReplyIsDropped) {
    FirstRequestOf(3, {Answer::WithSurplus});
    const auto reply = Exchange(device.client(), PageRead(3));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply.value(), PageReplyBytes(device.image().page(3)));
    std::uint8_t left = 0;
    // With no waiting time, a read can only take what is already there, so a time-out here means
    // that the input is empty.
    EXPECT_EQ(device.client().ReadExactly({&left, 1}, Milliseconds{0}).kind(),
              FailureKind::Timeout);
}

TEST_F(ExchangeTest, AMissingOrShortReplyTimesOutNamingTheRequestAndTheCount) {
    const struct {
        Reaction reaction;
        const char* detail;
    } cases[] = {
        {{Answer::Silent}, "получено 0 из 529 байт"},
        {{Answer::Short, Milliseconds{0}, 100}, "получено 100 из 529 байт"},
        {{Answer::Late, Milliseconds{1001}}, "получено 0 из 529 байт"},
    };
    for (const auto& c : cases) {
        // A new device for each case starts with a fresh clock and keeps one case's input out of
        // the next.
        ScriptedWifiDevice fresh;
        fresh.plan = [&](const ParsedRequest&, std::size_t) { return c.reaction; };
        const auto reply = Exchange(fresh.client(), PageRead(6));
        ASSERT_FALSE(reply) << c.detail;
        EXPECT_EQ(reply.kind(), FailureKind::Timeout) << c.detail;
        EXPECT_EQ(reply.message(), "Прибор не ответил за 1000 мс (страница 6)");
        EXPECT_EQ(reply.failure().detail, c.detail);
    }
}

TEST_F(ExchangeTest, APeerThatClosesEndsTheExchangeAtOnceWithClosed) {
    device.plan = [](const ParsedRequest&, std::size_t) { return Reaction{Answer::Silent}; };
    device.CloseAfter(Milliseconds{300});
    const auto reply = Exchange(device.client(), PageRead(6));
    EXPECT_EQ(reply.kind(), FailureKind::Closed);
    // The wait ends when the peer closes, at 300 ms, and does not run on to the time-out at 1000.
    EXPECT_EQ(device.clock().Now(), Milliseconds{300});
    EXPECT_EQ(Exchange(device.client(), PageRead(6)).kind(), FailureKind::Closed);
}

// A link whose pauses run a window timer, as a Qt adapter's pumped wait would.
class TimerFiringLink final : public Link {
  public:
    TimerFiringLink(Link& inner, std::function<void()> timer) : inner_(inner), timer_(timer) {}
    Status Write(ConstBytes bytes) override { return inner_.Write(bytes); }
    Status ReadExactly(MutableBytes destination, Milliseconds timeout) override {
        return inner_.ReadExactly(destination, timeout);
    }
    std::size_t ClearInput() override { return inner_.ClearInput(); }
    void Close() override { inner_.Close(); }
    // The timer runs after the inner pause but still inside the exchange that asked for it, which
    // is the moment when another exchange could slip in.
    void Pause(Milliseconds duration) override {
        inner_.Pause(duration);
        timer_();
    }

  private:
    // Held by reference and not owned: the wrapped link must outlive this one.
    Link& inner_;
    std::function<void()> timer_;
};

TEST_F(ExchangeTest, NoExchangeCanFallBetweenAHeaderAndItsDataBlock) {
    std::vector<FailureKind> pollOutcomes;
    // The timer needs the very link it is passed to, so it goes through a pointer set after
    // construction. That is early enough, because the timer runs only from Pause.
    TimerFiringLink* self = nullptr;
    TimerFiringLink link(device.client(), [&] {
        const auto poll = ReadStatus(*self, StatusRequestMonitoring());
        // A poll that got through is recorded as Other, so it cannot be mistaken for one refused
        // as Busy.
        pollOutcomes.push_back(poll ? FailureKind::Other : poll.kind());
    });
    self = &link;

    ExchangeRequest write;
    write.header = WriteNormalisationRequest();
    write.dataBlock = PageWithNameDataBlock(Bytes(kPageSize, 0x07), "Петров");
    write.pauses = {Milliseconds{3}, Milliseconds{3}};
    write.replySize = kAcknowledgementSize;
    ASSERT_TRUE(Exchange(link, write));

    // The pause after the header and the one after the data block give one poll each. Both are
    // turned away, and the count of two writes shows that they sent nothing.
    EXPECT_EQ(pollOutcomes, (std::vector<FailureKind>{FailureKind::Busy, FailureKind::Busy}));
    ASSERT_EQ(device.writes().size(), 2u);
    EXPECT_EQ(device.writes()[1].bytes, write.dataBlock);

    // Once the write is over, the poll gets through.
    EXPECT_TRUE(ReadStatus(device.client(), StatusRequestMonitoring()));
}

TEST_F(ExchangeTest, SendOnlyWritesTheHeaderAndWaitsForNothing) {
    ASSERT_TRUE(SendKeepAlive(device.client()));
    ASSERT_EQ(device.writes().size(), 1u);
    EXPECT_EQ(device.writes()[0].bytes,
              (Bytes{0x0B, 0xAA, 0x00, 0x00, 0x00, 0x00, 0x00, 0x16, 0x0D, 0x0A}));
    EXPECT_EQ(device.clock().Now(), Milliseconds{0});
}

} // namespace
} // namespace kovl
