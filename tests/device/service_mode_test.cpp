// The service mode on the simulator's handler along the virtual clock: the entry and its waits,
// the tick and its pauses, the zero and nominal points landing at their offsets, the sensor
// choice, the relays, a mode change, the recalculation, E-13, the error that holds a point
// back, the ten-failures rule, the leave with its panel lock, the link lost in service mode.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "device/service_mode.h"
#include "device/session_texts.h"
#include "protocol/surplus_input.h"
#include "simulator/limiter_model.h"
#include "tests/device/device_images.h"
#include "tests/device/simulated_device.h"

namespace kovl {
namespace {

using device::ServiceMode;
using test::SessionBench;

// One service-function request as the device received it, unpacked by position: the sensor travels
// as the sub-code, the action as the low length byte and the relay byte as the high one. The
// defaulted comparison lets a test check all four at once, for instance {1, 0, 0, 0} for the leave
// command, which is the one with page 1.
struct Command {
    int page, sensor, action, relays;
    bool operator==(const Command&) const = default;
};

// Keeps the order in which the device saw the commands, so back() is the latest one. Take back()
// only after an entry has been sent, as it is undefined on an empty vector. The times are dropped
// here; tests that measure gaps go to RequestsOf instead.
std::vector<Command> Commands(const test::SimulatedDevice& device) {
    std::vector<Command> commands;
    for (const auto& seen : device.RequestsOf(kFunctionService))
        commands.push_back({seen.request.page, seen.request.subCode, seen.request.lengthLow,
                            seen.request.lengthHigh});
    return commands;
}

// Couples one session bench with one service mode and records what the service reports. The
// callbacks hold a pointer to this object, so it has to stay where it was built. The mode argument
// counts from 0: a bench made with 2 works on mode 3.
struct ServiceBench {
    explicit ServiceBench(std::unique_ptr<RecorderImage> image, int mode = 0)
        : bench(std::move(image), mode), service(bench.session, Events()) {
        bench.Connect();
    }

    // Runs in the initialiser list while the service is being built. The callbacks only store what
    // they get: messages pile up, while entered and stopped keep the latest report.
    device::ServiceModeEvents Events() {
        device::ServiceModeEvents events;
        events.entered = [this](bool opened) { entered = opened; };
        events.message = [this](const Failure& failure) { messages.push_back(failure.message); };
        events.stopped = [this](const Failure& why) { stopped = why; };
        return events;
    }
    // Entered and the window shown.
    bool Open() {
        // Entering is asynchronous, so the virtual clock runs until the service reports, for 10 s
        // at most. False means either no report or a reported failure, and Opened() is then not
        // called. The earlier report is not cleared, so a second Open() on one bench would not
        // wait for a new one.
        service.Enter();
        if (!bench.RunUntil([&] { return entered.has_value(); }, Milliseconds{10000}) || !*entered)
            return false;
        service.Opened();
        return true;
    }
    // The next tick, through.
    bool Tick() {
        // The count is taken before the tick is asked for, because a tick spans several requests
        // and pauses and is through only when the counter moves. A failed tick counts as well, so
        // true says that the tick ended, not that the device answered.
        const int before = service.state().ticks;
        service.TickNow();
        return bench.RunUntil([&] { return service.state().ticks > before; }, Milliseconds{10000});
    }
    // Moves the bar only. The simulated device takes the value over on its own sensor tick, so a
    // test that needs the new reading lets some time pass first, and the reading may end up short
    // of the value asked for.
    void SetReading(std::size_t sensor, int reading) {
        SetTrackBarPosition(bench.device.simulator().model(), sensor, reading);
    }

    // The order of the members matters: the service is built from this session and from callbacks
    // that write to the three records below, so it comes last and is destroyed first.
    SessionBench bench;
    // Empty until the service reports, which keeps "no answer yet" apart from "entry failed".
    std::optional<bool> entered;
    std::vector<std::string> messages;
    std::optional<Failure> stopped;
    ServiceMode service;
};

TEST(DeviceServiceMode, EnteringWaitsTwoSecondsThenTakesTheModeAndTheRelays) {
    // Mode index 1: its record lies on page 2, since page 0 holds the normalisation and the mode
    // records start at page 1. That is the page expected of the third request.
    ServiceBench s(test::DeviceTestImage(2), 1);
    s.bench.device.simulator().model().relayOutputs = 0;
    ASSERT_TRUE(s.Open());
    EXPECT_EQ(s.service.state().modeAtEntry, 1);
    EXPECT_EQ(s.service.state().selected, 0);
    EXPECT_TRUE(s.bench.session.inServiceMode());
    EXPECT_EQ(s.service.state().caption, kServiceModeCaption);
    const auto& requests = s.bench.device.requests();
    // An exact count, so that an extra request during the entry would show up: the command, the
    // status and the mode's page, nothing else.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].request.function, kFunctionService);
    EXPECT_EQ(requests[1].request.function, kFunctionStatus);
    // The service kind of status request carries 0 here, where the monitoring poll of the session
    // carries 0xA2.
    EXPECT_EQ(requests[1].request.lengthHigh, 0);
    // Measured from request to request. The clock is virtual, so exact equality holds and no
    // tolerance is needed.
    EXPECT_EQ(requests[1].at - requests[0].at, Milliseconds{2000});
    EXPECT_EQ(requests[2].request.page, 2);
    EXPECT_TRUE(s.service.ticking());
}

TEST(DeviceServiceMode, ATickShowsTheNormalisationAndTheCodeWithItsPauses) {
    ServiceBench s(test::DeviceTestImage(2), 1);
    ASSERT_TRUE(s.Open());
    s.SetReading(0, 12345);
    // Serves as the index base below: whatever the entry sent lies before it, and the first tick's
    // requests start at this index.
    const std::size_t before = s.bench.device.requests().size();
    // The first tick comes by itself a second after the entry.
    ASSERT_TRUE(s.bench.RunUntil([&] { return s.service.state().ticks == 1; }));
    const auto& requests = s.bench.device.requests();
    // One full tick is three requests in a fixed order: page 0, the service command, the status.
    ASSERT_EQ(requests.size(), before + 3);
    EXPECT_EQ(requests[before].request.page, 0); // page 0, as it was to be loaded
    EXPECT_EQ(requests[before + 1].request.function, kFunctionService);
    // The block read listens a moment for bytes after its reply before the tick's two pauses.
    EXPECT_EQ(requests[before + 1].at - requests[before].at,
              kAfterLastPageWindow + Milliseconds{50 + 10});
    EXPECT_EQ(requests[before + 2].request.function, kFunctionStatus);
    EXPECT_EQ(requests[before + 2].at - requests[before + 1].at, Milliseconds{10});
    const NormalisationPair shown = s.service.state().SelectedPoints();
    EXPECT_EQ(shown.zero, 8000);
    EXPECT_EQ(shown.nominal, 16000);
    EXPECT_EQ(ServiceSensorTonnes(s.service.state().mode, 0), 5);
    // The sensor index 0 appears as number 1 in the text, and the code is the one set on the bar
    // above.
    EXPECT_EQ(s.service.state().live, "2  Д1:12345");
    EXPECT_EQ(s.service.SelectedCode(), 12345);

    // Ticks follow a second apart: no page 0 unless something changed it.
    const Milliseconds end = requests.back().at;
    // The time of the last request was copied before this run, because the list is held by
    // reference and its back() moves on as soon as the second tick sends.
    ASSERT_TRUE(s.bench.RunUntil([&] { return s.service.state().ticks == 2; }));
    const auto& next = s.bench.device.requests();
    // The first request of the second tick is already the command, which proves that page 0 was
    // not read again.
    EXPECT_EQ(next[before + 3].request.function, kFunctionService);
    // Counted from the last request of the first tick: 1000 ms between ticks, then the 50 ms and
    // 10 ms pauses, 1060 ms in all. There is no listening window here, as no block read comes
    // before.
    EXPECT_EQ(next[before + 3].at - end, Milliseconds{1000 + 50 + 10});
}

TEST(DeviceServiceMode, TheZeroAndNominalPointsLandAtTheirOffsets) {
    ServiceBench s(test::DeviceTestImage(3), 2);
    ASSERT_TRUE(s.Open());
    ASSERT_TRUE(s.Tick());
    s.SetReading(0, 12345);
    s.bench.RunFor(Milliseconds{600}); // a sensor tick reads the bar
    EXPECT_EQ(device::ServicePointConfirmationText(0, ServiceAction::TakeZeroPoint, 12345),
              "Записать в прибор: Датчик 1, 0 % = 12345?");
    // Only notes the wish; the command goes out with the next tick.
    s.service.RequestZeroPoint();
    ASSERT_TRUE(s.Tick());
    // The relay byte is compared with itself, so this checks the page, the sensor and the action
    // but leaves the relays open.
    EXPECT_EQ(Commands(s.bench.device).back(),
              (Command{0, 0, 1, Commands(s.bench.device).back().relays}));
    ASSERT_TRUE(s.Tick()); // page 0 again
    // Mode 3: sensor 1's zero point at page 0 offset 16 x 2 + 2 x 0.
    EXPECT_EQ(ReadI16(s.bench.device.image().page(0), 32), 12345);
    // The shown point comes from page 0, which a tick reads before it sends its command. The tick
    // that takes the point therefore still shows the old value, and one more is needed.
    EXPECT_EQ(s.service.state().SelectedPoints().zero, 12345);

    s.SetReading(0, 16500);
    s.bench.RunFor(Milliseconds{600});
    // The bar stays inside its range: the reading is what the device takes.
    const int reading = s.bench.device.simulator().model().sensors[0].reading;
    // Makes sure that the bar really moved, otherwise the nominal check below could pass on the
    // value already taken as the zero point.
    ASSERT_GT(reading, 12345);
    s.service.RequestNominalPoint();
    ASSERT_TRUE(s.Tick());
    // A copy on purpose: its size marks the end of this tick, and the list held by reference
    // further down has grown past it by then.
    const auto requests = s.bench.device.requests();
    ASSERT_TRUE(s.Tick());
    // Each mode has four 2-byte zero points followed by four nominal ones, 16 bytes together. Mode
    // 3 thus starts at 32, and the nominal point of its first sensor is 4 x 2 bytes further, at
    // 40.
    EXPECT_EQ(ReadI16(s.bench.device.image().page(0), 32 + 8), reading);
    EXPECT_EQ(s.service.state().SelectedPoints().nominal, reading);
    // After the point the next tick waits 2 s (a second of it the tick's own).
    const auto& after = s.bench.device.requests();
    EXPECT_GE(after[requests.size()].at - requests.back().at, Milliseconds{2000});
}

TEST(DeviceServiceMode, TheSensorChoiceSkipsSensorsNotInUseAndTheRelaysGoAtOnce) {
    auto image = test::DeviceTestImage(1);
    ModeRecord mode = DecodeModeRecord(image->page(1));
    // A capacity of 0 marks a sensor as not in use. With {5, 0, 3, 4} the step from index 0 has to
    // pass over index 1 and land on 2.
    mode.channelCapacities = {5.0f, 0.0f, 3.0f, 4.0f};
    // The record has to be back in the page before the image is moved into the bench.
    EncodeModeRecord(mode, image->page(1));
    ServiceBench s(std::move(image));
    ASSERT_TRUE(s.Open());
    s.service.RequestNextSensor();
    ASSERT_TRUE(s.Tick());
    EXPECT_EQ(s.service.state().selected, 2); // sensor 1 -> sensor 3
    // Unlike the points and the sensor choice, the relays do not wait for a tick: 1 ms later the
    // command is there, with action 0 and the selected sensor.
    s.service.SetRelays(0x80);
    s.bench.RunFor(Milliseconds{1});
    EXPECT_EQ(Commands(s.bench.device).back(), (Command{0, 2, 0, 0x80}));
    ASSERT_TRUE(s.Tick());
    // The tick sends the relay byte again in its own command, so the setting holds instead of
    // falling back to an earlier value.
    EXPECT_EQ(Commands(s.bench.device).back(), (Command{0, 2, 0, 0x80}));
    EXPECT_EQ(s.bench.device.simulator().model().service.relayByte, 0x80);
}

TEST(DeviceServiceMode, AModeChangeOnTheDeviceEntersAgainWithTheNewMode) {
    ServiceBench s(test::ModeChangeImage());
    ASSERT_TRUE(s.Open());
    ASSERT_TRUE(s.Tick());
    EXPECT_EQ(s.service.state().SelectedPoints().zero, 8000);
    // Changes the mode on the device's side, behind the service's back; the service can learn of
    // it only from what the next tick reads.
    s.bench.device.simulator().setCurrentMode(1);
    ASSERT_TRUE(s.Tick());
    // The tick that notices the change may be through before the new entry is, so the test waits
    // on the state: first for the new mode, then for its points.
    ASSERT_TRUE(s.bench.RunUntil([&] { return s.service.state().modeAtEntry == 1; }));
    ASSERT_TRUE(s.bench.RunUntil([&] { return s.service.state().normalisationShown; }));
    // The values differ from the 8000 of the first mode, so points left over from before the
    // change would fail here.
    EXPECT_EQ(s.service.state().SelectedPoints().zero, 9000);
    EXPECT_EQ(s.service.state().SelectedPoints().nominal, 19000);
}

TEST(DeviceServiceMode, TheRecalculatedNominalPointIsWritten) {
    auto image = test::DeviceTestImage(1);
    NormalisationBlock block = DecodeNormalisationBlock(image->page(0));
    // The distance from zero to nominal is 10000. Scaled by 10.0 / 8.0 it becomes 12500, and added
    // to the zero point that gives the 22500 expected below.
    block[0][0] = {10000, 20000};
    EncodeNormalisationBlock(block, image->page(0));
    // Cleared beforehand, so that the 2 found in this byte afterwards can only come from the
    // write.
    image->page(0)[72] = 0;
    ServiceBench s(std::move(image));
    ASSERT_TRUE(s.Open());
    ASSERT_TRUE(s.Tick());
    // The second value is the divisor, so 0 is refused at the request and nothing is queued for
    // the tick.
    EXPECT_FALSE(s.service.RequestRecalculation(10.0, 0.0, "Иванов").ok());
    ASSERT_TRUE(s.service.PlannedNominalPoint(10.0, 8.0).ok());
    EXPECT_EQ(s.service.PlannedNominalPoint(10.0, 8.0).value(), 22500);
    ASSERT_TRUE(s.service.RequestRecalculation(10.0, 8.0, "Иванов").ok());
    ASSERT_TRUE(s.Tick());
    EXPECT_TRUE(s.messages.empty());
    EXPECT_EQ(ReadI16(s.bench.device.image().page(0), 8), 22500);
    // The recalculation moves the nominal point alone; the zero point at offset 0 keeps its value.
    EXPECT_EQ(ReadI16(s.bench.device.image().page(0), 0), 10000);
    EXPECT_EQ(s.bench.device.image().page(0)[72], 2);
    // The write is in the device already, but the shown points change only once page 0 has been
    // read again.
    ASSERT_TRUE(s.Tick());
    EXPECT_EQ(s.service.state().SelectedPoints().nominal, 22500);
}

TEST(DeviceServiceMode, AModeNotInUseShowsE13AndAnErrorHoldsAPointBack) {
    // Neither image has channels; they differ in whether the mode is flagged as in use. The "not
    // in use" text belongs to the unflagged one only, yet in both cases the ticks go on and no
    // point may be sent.
    for (const bool flaggedInUse : {false, true}) {
        ServiceBench s(test::ModeWithoutChannelsImage(flaggedInUse));
        ASSERT_TRUE(s.Open());
        EXPECT_EQ(s.service.state().live == kServiceModeNotInUseText, !flaggedInUse);
        EXPECT_TRUE(s.service.ticking());
        // Both wishes are placed before a single tick. The loop then looks at every command since
        // the entry, so an action sent at any moment would be caught.
        s.service.RequestZeroPoint();
        s.service.RequestNextSensor();
        ASSERT_TRUE(s.Tick());
        for (const Command& command : Commands(s.bench.device))
            EXPECT_EQ(command.action, 0);
        EXPECT_TRUE(s.service.ticking());
    }

    ServiceBench s(test::DeviceTestImage(1));
    StatusRecord failing;
    failing.bits[kStatusErrors1] = 0x10;
    failing.errorNumber = 31;
    // Set before the entry, so the error is in the status replies from the start. Number 31 is
    // what the live line shows as E-31.
    s.bench.device.status = EncodeStatusRecord(failing);
    ASSERT_TRUE(s.Open());
    // A tick goes first so that the service knows of the error by the time the nominal point is
    // asked for.
    ASSERT_TRUE(s.Tick());
    EXPECT_EQ(s.service.state().live, "E-31");
    s.service.RequestNominalPoint();
    ASSERT_TRUE(s.Tick());
    for (const Command& command : Commands(s.bench.device))
        EXPECT_EQ(command.action, 0);
}

TEST(DeviceServiceMode, TenFailedTicksInARowStopIt) {
    ServiceBench s(test::DeviceTestImage(1));
    ASSERT_TRUE(s.Open());
    // Only the status stays silent. The commands are still answered, which keeps the session from
    // counting the link as lost and leaves the failure count as the one thing that can stop the
    // service.
    s.bench.device.plan = [](const ParsedRequest& request, std::size_t) {
        return request.function == kFunctionStatus ? Reaction{Answer::Silent} : Reaction{};
    };
    for (int tick = 1; tick <= 9; ++tick) {
        ASSERT_TRUE(s.Tick());
        EXPECT_EQ(s.service.state().failures, tick);
        EXPECT_TRUE(s.service.ticking());
    }
    EXPECT_TRUE(s.messages.empty());
    // The tenth failure in a row is the limit: nine raise the count without a word, this one
    // brings the message and ends the ticking.
    ASSERT_TRUE(s.Tick());
    EXPECT_EQ(s.messages, std::vector<std::string>{kServiceExchangeFailedMessage});
    EXPECT_FALSE(s.service.ticking());
    // The commands were answered all along: the link stays.
    EXPECT_FALSE(s.bench.session.linkLost());
    const std::size_t requests = s.bench.device.requests().size();
    s.bench.RunFor(Milliseconds{10000});
    EXPECT_EQ(s.bench.device.requests().size(), requests);
}

TEST(DeviceServiceMode, LeavingSendsTheLeaveCommandAndLocksThePanel) {
    ServiceBench s(test::DeviceTestImage(1));
    ASSERT_TRUE(s.Open());
    ASSERT_TRUE(s.Tick());
    s.service.Leave();
    // Already locked here, before the clock has moved and the leave command has been acknowledged.
    EXPECT_TRUE(s.bench.session.panelLocked());
    ASSERT_TRUE(s.bench.RunUntil([&] { return !s.bench.session.busy(); }));
    EXPECT_EQ(Commands(s.bench.device).back(), (Command{1, 0, 0, 0}));
    const Milliseconds left = s.bench.device.RequestsOf(kFunctionService).back().at;
    EXPECT_FALSE(s.bench.session.inServiceMode());
    EXPECT_FALSE(s.bench.device.simulator().model().service.serviceMode);
    EXPECT_FALSE(s.service.ticking());
    EXPECT_TRUE(s.service.state().live.empty());
    // Ten seconds from the leave command, and no tick after it.
    ASSERT_TRUE(s.bench.RunUntil([&] { return !s.bench.session.panelLocked(); }));
    // The lock is timed from the leave command itself and not from the call to Leave().
    EXPECT_EQ(s.bench.Now() - left, device::kServicePanelLock);
    // The last command is still the leave one after the whole lock, so no late tick has put the
    // device back into service mode.
    EXPECT_EQ(Commands(s.bench.device).back(), (Command{1, 0, 0, 0}));
}

TEST(DeviceServiceMode, ClosingDuringThePauseAfterAPointLeavesAtOnce) {
    ServiceBench s(test::DeviceTestImage(1));
    ASSERT_TRUE(s.Open());
    ASSERT_TRUE(s.Tick());
    s.service.RequestZeroPoint();
    // TickNow() is used directly because the helper would wait until the tick is through. The run
    // below stops as soon as the point command has reached the device.
    s.service.TickNow();
    ASSERT_TRUE(s.bench.RunUntil([&] { return Commands(s.bench.device).back().action == 1; }));
    const Milliseconds point = s.bench.device.RequestsOf(kFunctionService).back().at;
    s.service.Leave();
    ASSERT_TRUE(s.bench.RunUntil([&] { return !s.bench.session.busy(); }));
    EXPECT_EQ(Commands(s.bench.device).back(), (Command{1, 0, 0, 0}));
    // After a point the next tick holds off for 2 s; under 100 ms shows that leaving does not sit
    // out that pause.
    EXPECT_LT(s.bench.device.RequestsOf(kFunctionService).back().at - point, Milliseconds{100});
}

TEST(DeviceServiceMode, AnEntryThatFailsSaysSoAndLeavesWhatItEntered) {
    ServiceBench s(test::DeviceTestImage(1));
    // Installed after the bench has connected, so only the service commands of the entry go
    // unanswered.
    s.bench.device.plan = [](const ParsedRequest& request, std::size_t) {
        return request.function == kFunctionService ? Reaction{Answer::Silent} : Reaction{};
    };
    EXPECT_FALSE(s.Open());
    EXPECT_EQ(s.messages, std::vector<std::string>{kServiceEntryFailedMessage});
    EXPECT_TRUE(s.service.state().entryFailed);
    EXPECT_FALSE(s.service.ticking());
    // The entry command was never acknowledged, so there is nothing to leave and the panel stays
    // free.
    EXPECT_FALSE(s.bench.session.panelLocked());

    // The device took the entry command, then no status came: it is not left in service mode.
    ServiceBench t(test::DeviceTestImage(1));
    t.bench.device.plan = [](const ParsedRequest& request, std::size_t) {
        return request.function == kFunctionStatus ? Reaction{Answer::Silent} : Reaction{};
    };
    EXPECT_FALSE(t.Open());
    // Open() returns at the report of the failure, when the leave command may still be under way.
    ASSERT_TRUE(t.bench.RunUntil([&] { return !t.bench.session.busy(); }));
    EXPECT_EQ(Commands(t.bench.device).back(), (Command{1, 0, 0, 0}));
    EXPECT_FALSE(t.bench.session.inServiceMode());
    EXPECT_FALSE(t.bench.device.simulator().model().service.serviceMode);

    // A garbled status opens the window idle.
    ServiceBench u(test::DeviceTestImage(1));
    u.bench.device.plan = [](const ParsedRequest& request, std::size_t) {
        return request.function == kFunctionStatus ? Reaction{Answer::Corrupted} : Reaction{};
    };
    // A reply that arrives damaged is not a failed entry: the window opens with the CRC caption
    // but does not tick. Compare the silent status above, where the entry is given up.
    EXPECT_TRUE(u.Open());
    EXPECT_EQ(u.service.state().caption, kServiceCrcCaption);
    EXPECT_FALSE(u.service.ticking());
}

TEST(DeviceServiceMode, TheLinkLostInServiceModeStopsItAndSaysTheDeviceMayStayThere) {
    ServiceBench s(test::DeviceTestImage(1));
    ASSERT_TRUE(s.Open());
    ASSERT_TRUE(s.Tick());
    // Everything is silent now, commands included, so the silence grows until the session gives up
    // the link. With the status alone silent it would end by the ten-failures rule instead.
    s.bench.device.plan = [](const ParsedRequest&, std::size_t) {
        return Reaction{Answer::Silent};
    };
    ASSERT_TRUE(s.bench.RunUntil([&] { return s.stopped.has_value(); }));
    EXPECT_EQ(s.stopped->message, device::kLinkLostInServiceModeMessage);
    EXPECT_EQ(s.service.state().live, device::kNoLinkText);
    EXPECT_FALSE(s.service.ticking());
    // The device never got a leave command, so the session remembers the name of this connection.
    EXPECT_TRUE(s.bench.session.ServiceModeMayRemain("simulated"));
}

} // namespace
} // namespace kovl
