// The device side of the protocol: one read event in, the replies out.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "model/Structu.h"
#include "model/bytes.h"
#include "protocol/crc8.h"
#include "protocol/replies.h"
#include "protocol/request_frames.h"
#include "tests/simulator/simulator_fixture.h"

namespace kovl::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Feeds byte blocks to the simulator as read events of a numbered client and checks the replies,
// the image pages and the reported effects. The fixture's Event passes a clock that stands still
// until a test moves it, and replaces the effects with those of the latest event, so they must be
// checked before the next one. A pending write, a written clock and the service mode outlive an
// event inside the simulator, which makes the order of events within a test matter. The last test
// merges effects without a simulator.
constexpr ClientId kClientA = 1;
constexpr ClientId kClientB = 2;

// Tests compare this with the whole reply of an event, so an acknowledgement sent twice fails as
// well.
const Bytes kAck = {0xAA, 0xBB, 0xC5};

Bytes Concat(const Bytes& a, const Bytes& b) {
    Bytes joined = a;
    joined.insert(joined.end(), b.begin(), b.end());
    return joined;
}

template <class Container> Bytes AsBytes(const Container& c) {
    return Bytes(c.begin(), c.end());
}

// Since 7 is odd, the values repeat only after 256 bytes, so data stored a few bytes off is
// noticed. Seed 3 gives 3, 10, 17 and so on, and two different seeds differ at every position.
Bytes PatternPage(std::uint8_t seed) {
    Bytes page(kPageSize);
    for (std::size_t i = 0; i < page.size(); ++i)
        page[i] = static_cast<std::uint8_t>(seed + i * 7);
    return page;
}

class Handler : public ::testing::Test {
  protected:
    Handler() : bench(TwoWinchMode()) {}

    // One read event of `client` at the bench clock; returns the replies.
    Bytes Event(const Bytes& bytes, ClientId client = kClientA) {
        Bytes replies;
        effects = bench.simulator.HandleReadEvent(client, bytes, clock, replies);
        return replies;
    }
    template <std::size_t N>
    Bytes Event(const std::array<std::uint8_t, N>& bytes, ClientId client = kClientA) {
        return Event(AsBytes(bytes), client);
    }
    Bytes Page(std::size_t page) const { return AsBytes(bench.image->page(page)); }
    // The expected reply is built from the image as it is at the moment of the call, so after a
    // write it expects the new contents.
    Bytes PageReplyOf(std::size_t page) const {
        return AsBytes(PageReply(bench.image->page(page)));
    }

    SimulatorBench bench;
    // The two times are moved separately: the expiry of a pending write follows the millisecond
    // counter, and the device's date follows the function. The start is 14:27:09 on 15 March 2024.
    WireClock clock{1000, [] { return ClockDateTime{2024, 3, 15, 14, 27, 9}; }};
    WireEffects effects;
};

TEST_F(Handler, ReadinessIsAcknowledgedAndStampsTheDateOfReading) {
    const Bytes request = {0x0B, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0xA4, 0x0D, 0x0A};
    EXPECT_EQ(Event(request), kAck);
    const Bytes stamp(bench.image->page(kServicePage).begin(),
                      bench.image->page(kServicePage).begin() + 5);
    EXPECT_EQ(stamp, (Bytes{27, 14, 15, 3, 24})); // minute, hour, day, month, year - 2000
    EXPECT_TRUE(effects.imageChanged);
}

TEST_F(Handler, ClockReadGivesSevenBytesEndingInZeroAndTheirCrc) {
    const Bytes reply = Event(ReadClockRequest());
    ASSERT_EQ(reply.size(), kClockReplySize);
    // Seconds come first here, unlike the five-byte stamp on the service page, which leaves them
    // out.
    EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 7), (Bytes{9, 27, 14, 15, 3, 24, 0}));
    EXPECT_TRUE(ReplyCrcMatches(reply));
}

TEST_F(Handler, PageReadsAnswerOnlyPagesOfTheImage) {
    // Steps of 149 land on 0, 149, 298, 447, 596 and 745, so both the first and the last page
    // carry a pattern. The temporary page lives until its copy is finished.
    for (std::size_t page = 0; page < kPageCount; page += 149)
        std::copy_n(PatternPage(static_cast<std::uint8_t>(page)).begin(), kPageSize,
                    bench.image->page(page).begin());
    for (const std::uint16_t page : std::vector<std::uint16_t>{0, 6, 300, 745})
        EXPECT_EQ(Event(ReadWholeImagePageRequest(page)), PageReplyOf(page)) << page;
    EXPECT_EQ(Event(ReadBlockPageRequest(22)), PageReplyOf(22));
    // 746 is the first number past the image and 65535 the largest the field can hold; both must
    // meet silence, not a reply with made-up data.
    for (const std::uint16_t page : std::vector<std::uint16_t>{746, 1000, 65535})
        EXPECT_TRUE(Event(ReadWholeImagePageRequest(page)).empty()) << page;
}

TEST_F(Handler, RequestsThatAreNotServedGetNoReply) {
    RequestHeader badCrc = ReadWholeImagePageRequest(1);
    // Byte 7 holds the CRC. The rest is a valid read of page 1, so the CRC alone is the reason for
    // the silence.
    badCrc[7] ^= 0x01;
    RequestHeader unknownSubCode = BuildRequestHeader(kFunctionRead, 0, 2, std::uint16_t{0});
    // A clock write is listed because its header alone is not acknowledged; that comes with the
    // data block. Sensors count from 0, so index 4 means a fifth one.
    const std::vector<std::pair<const char*, RequestHeader>> cases = {
        {"keep-alive", KeepAliveRequest()},
        {"wrong CRC", badCrc},
        {"unknown function", BuildRequestHeader(0x07, 0, 0, std::uint16_t{0})},
        {"read with an unknown sub-code", unknownSubCode},
        {"clock write", WriteClockRequest()},
        {"service command for a fifth sensor", ServiceModeCommand(4, ServiceAction::None, 0xFF)},
    };
    for (const auto& [name, request] : cases)
        EXPECT_TRUE(Event(request).empty()) << name;
    EXPECT_TRUE(Event(Bytes{0x0B, 0x01, 0x00}).empty()) << "short read event";
    EXPECT_FALSE(bench.model().service.serviceMode);
}

TEST_F(Handler, BothStatusRequestsGetTheStatusReply) {
    bench.SetReading(0, 12345);
    for (const RequestHeader& request : {StatusRequestMonitoring(), StatusRequestService()}) {
        const Bytes reply = Event(request);
        ASSERT_EQ(reply.size(), kStatusReplySize);
        EXPECT_TRUE(ReplyCrcMatches(reply));
        // The first sensor's reading starts at byte 9 of the reply.
        EXPECT_EQ(ReadU16(reply, 9), 12345);
    }
}

TEST_F(Handler, AWriteWithItsDataInTheSameEventIsAcknowledgedOnce) {
    const Bytes page = PatternPage(3);
    EXPECT_EQ(Event(Concat(AsBytes(WritePageRequest(300)), PageDataBlock(page))), kAck);
    EXPECT_EQ(Page(300), page);
    EXPECT_FALSE(bench.simulator.HasPendingWrite());
}

TEST_F(Handler, AWriteInTwoEventsIsAcknowledgedOnceAfterTheData) {
    const Bytes page = PatternPage(5);
    // The header by itself must stay unanswered; otherwise the client would get two
    // acknowledgements for one page.
    EXPECT_TRUE(Event(WritePageRequest(300)).empty());
    EXPECT_TRUE(bench.simulator.HasPendingWrite());
    EXPECT_EQ(Event(PageDataBlock(page)), kAck);
    EXPECT_EQ(Page(300), page);
    EXPECT_FALSE(bench.simulator.HasPendingWrite());
    // The next event is a request again.
    EXPECT_EQ(Event(ReadWholeImagePageRequest(300)), PageReplyOf(300));
}

TEST_F(Handler, ADataBlockSplitOverEventsIsStoredWholeOnce) {
    const Bytes page = PatternPage(9);
    const Bytes block = PageDataBlock(page);
    EXPECT_TRUE(
        Event(Concat(AsBytes(WritePageRequest(40)), Bytes(block.begin(), block.begin() + 100)))
            .empty());
    EXPECT_TRUE(Event(Bytes(block.begin() + 100, block.begin() + 400)).empty());
    // Only 400 bytes have come by now, so a 528-byte page cannot be complete. The acknowledgement
    // has to wait for the last part.
    EXPECT_NE(Page(40), page);
    EXPECT_EQ(Event(Bytes(block.begin() + 400, block.end())), kAck);
    EXPECT_EQ(Page(40), page);
}

TEST_F(Handler, APageWithTheAdjustersNameStoresThePageAndDropsTheName) {
    // The name follows the page data in the block. Storing the whole block would spill it into
    // page 2, so that page is kept for comparison.
    const Bytes next = Page(2);
    const Bytes page = PatternPage(11);
    EXPECT_EQ(Event(Concat(AsBytes(WriteModeOrOptionsRequest(1)),
                           PageWithNameDataBlock(page, "Иванов И.И."))),
              kAck);
    EXPECT_EQ(Page(1), page);
    EXPECT_EQ(Page(2), next);
}

TEST_F(Handler, ANormalisationWritePreparesTheSimulationWithTheNewPoints) {
    // Switched off first, so that the checks below show the write itself turning the simulation
    // on.
    bench.simulator.SwitchSimulation(false);
    Bytes page0 = Page(0);
    // The pair is changed in a copy of page 0; the image and the sensors see it only once the
    // write arrives.
    NormalisationBlock block = DecodeNormalisationBlock(page0);
    block[0][0] = {10000, 20000};
    EncodeNormalisationBlock(block, page0);
    EXPECT_TRUE(Event(WriteNormalisationRequest()).empty());
    EXPECT_EQ(Event(PageWithNameDataBlock(page0, "Петров")), kAck);
    EXPECT_TRUE(effects.simulationSwitchedOn);
    EXPECT_TRUE(bench.simulator.simulationOn());
    EXPECT_EQ(bench.model().sensors[0].points, (NormalisationPair{10000, 20000}));
    // The track bar's lower end is derived from the new points: 10000 gives 9000.
    EXPECT_EQ(bench.model().sensors[0].bar.minimum, 9000);
    // The same with the data in the header's event.
    block[0][0] = {11000, 21000};
    EncodeNormalisationBlock(block, page0);
    EXPECT_EQ(Event(Concat(AsBytes(WriteNormalisationRequest()), PageWithNameDataBlock(page0, ""))),
              kAck);
    EXPECT_EQ(bench.model().sensors[0].points, (NormalisationPair{11000, 21000}));
}

TEST_F(Handler, WritesBeyondTheImageChangeNothingAndLeaveNothingPending) {
    const Bytes before(bench.image->bytes.begin(), bench.image->bytes.end());
    for (const std::uint16_t page : std::vector<std::uint16_t>{746, 4000, 65535}) {
        // Three forms are tried for each page: header and data together, the header alone, and
        // then the data on its own. The last must neither be stored nor answered, although a write
        // header came just before it.
        EXPECT_TRUE(
            Event(Concat(AsBytes(WritePageRequest(page)), PageDataBlock(PatternPage(1)))).empty());
        EXPECT_TRUE(Event(WritePageRequest(page)).empty());
        EXPECT_FALSE(bench.simulator.HasPendingWrite()) << page;
        EXPECT_TRUE(Event(PageDataBlock(PatternPage(2))).empty());
    }
    EXPECT_EQ(Bytes(bench.image->bytes.begin(), bench.image->bytes.end()), before);
    EXPECT_EQ(Event(StatusRequestService()).size(), kStatusReplySize);
}

TEST_F(Handler, TheClockWritesPayloadIsNeverTakenForARequest) {
    // A payload whose first ten bytes happen to form a status request.
    const RequestHeader status = StatusRequestService();
    // If the block were parsed as a new request, the answer would be a status reply. The same ten
    // bytes sent as their own event at the end do get one, so the silence comes from the clock
    // write before them.
    Bytes payload(kClockWriteSize, 0);
    std::copy(status.begin(), status.end(), payload.begin());
    EXPECT_TRUE(Event(WriteClockRequest()).empty());
    EXPECT_TRUE(Event(BuildDataBlock(payload)).empty());
    EXPECT_FALSE(bench.simulator.HasPendingWrite());
    EXPECT_EQ(Event(status).size(), kStatusReplySize);
}

TEST_F(Handler, AClockWriteIsAcknowledgedAndTheClockThenRunsFromTheWrittenMoment) {
    const Bytes header = AsBytes(WriteClockRequest());
    const Bytes block =
        AsBytes(BuildDataBlock(EncodeClockWrite({2031, 12, 31, 23, 59, 50}, 4, "Петров")));
    EXPECT_TRUE(Event(header).empty());
    EXPECT_EQ(Event(block), kAck);
    EXPECT_FALSE(bench.simulator.HasPendingWrite());
    // Fifteen seconds of the computer's clock later the device shows fifteen more seconds,
    // across the end of the year.
    clock.dateTime = [] { return ClockDateTime{2024, 3, 15, 14, 27, 24}; };
    // The written 23:59:50 on 31 December 2031 plus the 15 seconds from 14:27:09 to 14:27:24 gives
    // 00:00:05 on 1 January 2032. The millisecond counter has not moved, so the device's time
    // follows the computer's date and time alone.
    const Bytes reply = Event(ReadClockRequest());
    ASSERT_EQ(reply.size(), kClockReplySize);
    EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 7), (Bytes{5, 0, 0, 1, 1, 32, 0}));
    // The readiness stamps the device's time as well; no page was written by the clock.
    EXPECT_EQ(Event(ReadinessRequest()), kAck);
    EXPECT_EQ(
        Bytes(bench.image->page(kServicePage).begin(), bench.image->page(kServicePage).begin() + 5),
        (Bytes{0, 0, 1, 1, 32}));
}

TEST_F(Handler, AClockWriteThatNamesNoMomentIsNotServed) {
    // 30 February does not exist even in the leap year 2024. The encoder passes it on, so it is
    // the device that must refuse it and keep its old time.
    Bytes record = AsBytes(EncodeClockWrite({2024, 2, 30, 10, 0, 0}, 1, ""));
    EXPECT_TRUE(
        Event(Concat(AsBytes(WriteClockRequest()), AsBytes(BuildDataBlock(record)))).empty());
    const Bytes reply = Event(ReadClockRequest());
    EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 6), (Bytes{9, 27, 14, 15, 3, 24}));
}

TEST_F(Handler, ARequestFollowedByJunkIsAnsweredOnce) {
    Bytes event = AsBytes(ReadWholeImagePageRequest(6));
    // A second valid request, not mere noise: even this gets no answer, because only the start of
    // a piece is taken as a request. The event is 220 bytes long and so fits in one piece.
    const RequestHeader second = StatusRequestService();
    event.insert(event.end(), second.begin(), second.end()); // the rest of the event is dropped
    event.insert(event.end(), 200, 0x5A);
    EXPECT_EQ(Event(event), PageReplyOf(6));
    EXPECT_EQ(Event(StatusRequestService()).size(), kStatusReplySize);
}

TEST_F(Handler, AnEventLongerThanTheReceiveBufferIsTakenInPieces) {
    // Each piece of 1028 bytes is a read event of its own: its first ten bytes are its request.
    Bytes event(5000, 0x00);
    const RequestHeader first = ReadWholeImagePageRequest(7);
    const RequestHeader atSecondPiece = ReadWholeImagePageRequest(8);
    std::copy(first.begin(), first.end(), event.begin());
    std::copy(atSecondPiece.begin(), atSecondPiece.end(), event.begin() + kReceiveBufferSize);
    // This copy starts at offset 1528, in the middle of the second piece, where no request is
    // looked for.
    std::copy(first.begin(), first.end(), event.begin() + kReceiveBufferSize + 500); // dropped
    EXPECT_EQ(Event(event), Concat(PageReplyOf(7), PageReplyOf(8)));
}

TEST_F(Handler, AClientThatClosesMidWriteLeavesNoPendingWrite) {
    const Bytes page1 = Page(1);
    EXPECT_TRUE(Event(WritePageRequest(1), kClientA).empty());
    bench.simulator.ClientClosed(kClientA);
    EXPECT_FALSE(bench.simulator.HasPendingWrite());
    // The next client's status request is a request, not page data.
    Bytes status = AsBytes(StatusRequestService());
    // Padded beyond the 528 bytes of a page, so a write still pending would have enough data to
    // complete and would overwrite page 1.
    status.resize(600, 0x11);
    EXPECT_EQ(Event(status, kClientB).size(), kStatusReplySize);
    EXPECT_EQ(Page(1), page1);
}

TEST_F(Handler, AnotherClientsRequestsAreServedWhileAWriteWaitsForItsData) {
    const Bytes page = PatternPage(21);
    EXPECT_TRUE(Event(WritePageRequest(9), kClientA).empty());
    // The other client still reads the old page, and its request neither uses up nor cancels the
    // write waiting for the first client.
    EXPECT_EQ(Event(ReadWholeImagePageRequest(9), kClientB), PageReplyOf(9));
    EXPECT_EQ(Event(PageDataBlock(page), kClientA), kAck);
    EXPECT_EQ(Page(9), page);
    bench.simulator.ClientClosed(kClientB); // closing another client keeps nothing pending
    EXPECT_FALSE(bench.simulator.HasPendingWrite());
}

TEST_F(Handler, APendingWriteExpiresWhenItsDataDoesNotCome) {
    EXPECT_TRUE(Event(WritePageRequest(9)).empty());
    // One millisecond past the limit. The next event must then be read as a request and not be
    // taken for the missing data.
    clock.monotonicMs += kPendingWriteTimeoutMs + 1;
    EXPECT_EQ(Event(StatusRequestService()).size(), kStatusReplySize);
    EXPECT_FALSE(bench.simulator.HasPendingWrite());
}

TEST_F(Handler, AWriteHeaderWithoutLengthExpectsNoData) {
    // A header that announces no data must not leave the handler waiting, or the client's next
    // request would be taken for page data.
    EXPECT_TRUE(Event(BuildRequestHeader(kFunctionWrite, 9, 0, std::uint16_t{0})).empty());
    EXPECT_FALSE(bench.simulator.HasPendingWrite());
}

TEST_F(Handler, ServiceCommandsTakeNormalisationPointsOfTheCurrentMode) {
    // The setter counts from 0. The byte offsets checked below depend on this mode and on sensor
    // index 1.
    bench.simulator.setCurrentMode(2); // mode 3
    bench.SetReading(1, 12345);
    bench.Tick();
    EXPECT_EQ(Event(ServiceModeCommand(1, ServiceAction::TakeZeroPoint, 0x00)), kAck);
    EXPECT_TRUE(effects.beep);
    // Offset 34 fits a layout of 16 bytes for each mode, four zero points and then four nominal
    // points of two bytes: 2 * 16 + 1 * 2. The nominal point of the same sensor lies 8 bytes
    // further, at 42.
    EXPECT_EQ(ReadI16(bench.image->page(0), 34), 12345);
    bench.SetReading(1, 20000);
    bench.Tick();
    EXPECT_EQ(Event(ServiceModeCommand(1, ServiceAction::TakeNominalPoint, 0x00)), kAck);
    EXPECT_EQ(ReadI16(bench.image->page(0), 42), 20000);
    // Without an action the command is still acknowledged, but it neither beeps nor changes a
    // page.
    EXPECT_EQ(Event(ServiceModeCommand(1, ServiceAction::None, 0x00)), kAck);
    EXPECT_FALSE(effects.beep);
    EXPECT_FALSE(effects.imageChanged);
}

TEST_F(Handler, ServiceModeDrivesTheRelaysAndShowsTheSelectedReading) {
    bench.SetReading(2, 15000);
    // The display shows a sensor's reading only while the sensor has power; taking the power away
    // further down turns the number into an error text.
    bench.simulator.ptk().power[2] = true;
    EXPECT_EQ(Event(ServiceModeCommand(2, ServiceAction::None, 0xA5)), kAck);
    // Held by reference, so the checks after leaving the service mode see the updated state.
    const ServiceState& service = bench.model().service;
    EXPECT_TRUE(service.serviceMode);
    EXPECT_FALSE(service.normalWork);
    EXPECT_EQ(service.selectedSensor, 2);
    bench.Tick();
    // The relay mask comes from the command's last argument and is checked after a tick. The
    // status reply carries the same value in its third byte.
    EXPECT_EQ(bench.relays(), 0xA5);
    EXPECT_EQ(Event(StatusRequestService())[2], 0xA5);
    EXPECT_EQ(DisplayText(bench.model().display), "5000"); // 15000 modulo 10000
    EXPECT_EQ(bench.model().lamps.channel,
              (std::array<LampColour, 4>{LampColour::Black, LampColour::Black, LampColour::Lime,
                                         LampColour::Black}));
    bench.simulator.ptk().power[2] = false;
    bench.Tick();
    EXPECT_EQ(DisplayText(bench.model().display), "E-23");

    const Bytes leave = {0x0B, 0x05, 0x01, 0x00, 0x00, 0x00, 0x00, 0x5C, 0x0D, 0x0A};
    EXPECT_EQ(Event(leave), kAck);
    EXPECT_TRUE(effects.simulationSwitchedOn);
    EXPECT_TRUE(service.normalWork);
    EXPECT_FALSE(service.serviceMode);
    bench.Tick();
    // Once normal work is back, the next tick sets the relays itself and nothing of the mask 0xA5
    // remains.
    EXPECT_EQ(bench.relays(), kStopRelay1 | kStopRelay2);
}

TEST_F(Handler, SimulatedSensorsSetTheTrackBarsWhenTheirCrcMatches) {
    const auto request = SimulatedSensorsRequest({10000, 11000, 12000, 13000});
    // This frame gets no reply even when accepted, so the effect flag and the bar positions are
    // the only signs of it.
    EXPECT_TRUE(Event(request).empty());
    EXPECT_TRUE(effects.trackBarsMoved);
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_EQ(bench.model().sensors[k].bar.position, 10000 + 1000 * static_cast<int>(k));
    auto corrupted = SimulatedSensorsRequest({20000, 20000, 20000, 20000});
    // One damaged byte makes the CRC fail, and then none of the four bars may move: the first
    // stays at 10000.
    corrupted[18] ^= 0xFF;
    Event(corrupted);
    EXPECT_FALSE(effects.trackBarsMoved);
    EXPECT_EQ(bench.model().sensors[0].bar.position, 10000);
    Bytes truncated = AsBytes(SimulatedSensorsRequest({20000, 20000, 20000, 20000}));
    truncated.resize(15);
    Event(truncated);
    EXPECT_EQ(bench.model().sensors[0].bar.position, 10000);
    // Values beyond the track bar's range are held at its end.
    Event(SimulatedSensorsRequest({65535, 0, 9000, 9000}));
    EXPECT_EQ(bench.model().sensors[0].bar.position, 25500);
    EXPECT_EQ(bench.model().sensors[1].bar.position, 7500);
    // The status reports the held position 25500, not the 65535 that was sent.
    EXPECT_EQ(ReadU16(Event(StatusRequestService()), 9), 25500);
}

TEST_F(Handler, EveryWriteNamesThePageItChanged) {
    const Bytes readiness = {0x0B, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0xA4, 0x0D, 0x0A};
    const struct {
        const char* name;
        Bytes event;
        std::size_t page;
    } cases[] = {
        {"page write", Concat(AsBytes(WritePageRequest(300)), PageDataBlock(PatternPage(1))), 300},
        {"mode write", Concat(AsBytes(WriteModeOrOptionsRequest(1)), PageDataBlock(PatternPage(2))),
         1},
        {"last page", Concat(AsBytes(WritePageRequest(745)), PageDataBlock(PatternPage(3))), 745},
        {"readiness", readiness, kServicePage},
        {"zero point", AsBytes(ServiceModeCommand(0, ServiceAction::TakeZeroPoint, 0)),
         kNormalisationPage},
    };
    // The cases run one after another on the same simulator; each write is complete within its
    // event, so none leaves data outstanding for the next.
    for (const auto& c : cases) {
        Event(c.event);
        EXPECT_TRUE(effects.imageChanged) << c.name;
        EXPECT_EQ(effects.firstWrittenPage, c.page) << c.name;
        EXPECT_EQ(effects.writtenPageCount(), 1U) << c.name;
    }
    // A read must report zero pages, which also shows that nothing is carried over from the write
    // before it.
    Event(ReadWholeImagePageRequest(3));
    EXPECT_EQ(effects.writtenPageCount(), 0U);
}

// The server keeps a client's slot for it while it asks whole requests; junk and half a data
// block do not count. The events follow one another.
TEST_F(Handler, AWholeRequestIsToldFromJunkAndHalfADataBlock) {
    Bytes badCrc = AsBytes(StatusRequestService());
    badCrc[7] ^= 1;
    const Bytes block = PageDataBlock(PatternPage(4));
    const struct {
        const char* name;
        Bytes event;
        bool taken;
    } events[] = {
        {"status", AsBytes(StatusRequestService()), true},
        {"keep-alive", AsBytes(KeepAliveRequest()), true},
        {"wrong CRC", badCrc, false},
        {"junk", Bytes(600, 0x44), false},
        {"empty", Bytes{}, false},
        {"write header", AsBytes(WritePageRequest(20)), true},
        {"half its data", Bytes(block.begin(), block.begin() + 200), false},
        {"the rest", Bytes(block.begin() + 200, block.end()), true},
        {"junk after a request", Concat(AsBytes(ReadWholeImagePageRequest(2)), Bytes(2000, 0)),
         true},
    };
    // The order of the entries matters: both halves of the data count only because the write
    // header came before them, and only the half that completes the page is taken. The final event
    // is 2010 bytes and so spans two pieces; the junk in the second must not undo what the first
    // reported.
    for (const auto& e : events) {
        Event(e.event);
        EXPECT_EQ(effects.requestTaken, e.taken) << e.name;
    }
    EXPECT_EQ(Page(20), PatternPage(4));
}

TEST(WireEffects, MergedEffectsCoverEveryWrittenPage) {
    WireEffects merged;
    WireEffects none;
    // Merging two empty effects must stay empty and not count page 0 as written.
    merged |= none;
    EXPECT_EQ(merged.writtenPageCount(), 0U);
    // The pages come out of order on purpose of the range: it starts as 40 to 40, grows down to 7
    // to 40, and 12 then falls inside it.
    for (const std::size_t page : {std::size_t{40}, std::size_t{7}, std::size_t{12}}) {
        WireEffects one;
        one.Wrote(page);
        merged |= one;
    }
    merged |= none;
    EXPECT_EQ(merged.firstWrittenPage, 7U);
    // The count is the length of the span, 40 - 7 + 1, so pages in between that were never written
    // are included.
    EXPECT_EQ(merged.writtenPageCount(), 34U); // 7 .. 40
}

} // namespace
} // namespace kovl::test
