// Load tuning on the simulator's handler: the mode loaded and its winches, a winch chosen and
// its points, a test lift rescaled and written (the confirmation and the success texts), a
// refused write with the device's points read again, the status poll's rules (a garbled one
// stops it, a mode change loads the new mode), a mode not set or not loaded.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "device/captions.h"
#include "device/load_tuning.h"
#include "tests/device/device_images.h"
#include "tests/device/simulated_device.h"

namespace kovl {
namespace {

using device::LoadTuning;
using device::SensorPoints;
using test::SessionBench;

// Drives LoadTuning as its user would: load the mode, choose a winch, accept new points and let
// the status poll run, with the simulated device answering. Seen turns the events into lists and
// counters, and TuningBench joins it to a connected session and an opened LoadTuning. The tests
// keep to that order because the winches come with the loaded mode and the points with the chosen
// winch. Results are checked in three places: the recorded events, the state LoadTuning reports,
// and the image and request log of the device.
struct Seen {
    std::vector<std::string> captions;
    std::vector<std::string> messages;
    std::vector<std::string> written;
    std::vector<Status> writes;
    int modeLoaded = 0;
    int choiceCleared = 0;
    int pointsShown = 0;
    std::optional<StatusRecord> status;

    device::LoadTuningEvents Events() {
        device::LoadTuningEvents events;
        events.caption = [this](const std::string& caption) { captions.push_back(caption); };
        events.status = [this](const StatusRecord& record) { status = record; };
        events.modeLoaded = [this] { ++modeLoaded; };
        events.choiceCleared = [this] { ++choiceCleared; };
        events.pointsShown = [this] { ++pointsShown; };
        events.message = [this](const Failure& failure) { messages.push_back(failure.message); };
        // This event comes for failed writes too. writes keeps every status, while written gets
        // the text of successful ones only, so a test that waits for the end of a write has to
        // watch writes.
        events.written = [this](const SensorPoints&, const Status& done, const std::string& text) {
            writes.push_back(done);
            if (done)
                written.push_back(text);
        };
        return events;
    }
};

struct TuningBench {
    // The mode given here counts from 0, while loadedMode and the mode pages count from 1: 0 loads
    // mode 1 from page 1, and 3 leads to page 4.
    explicit TuningBench(std::unique_ptr<RecorderImage> image, int mode = 0)
        : bench(std::move(image), mode), tuning(bench.session, seen.Events()) {
        bench.Connect();
        tuning.Open();
    }
    // The counter is noted before the call and has to rise, so the helper also works for a second
    // load on the same bench. A load that fails raises no modeLoaded and gives false after 5000
    // ms.
    bool Loaded() {
        const int before = seen.modeLoaded;
        tuning.LoadMode();
        return bench.RunUntil([&] { return seen.modeLoaded > before; }, Milliseconds{5000});
    }
    // winch is an index into winches(), not a winch number: with the test image index 1 is winch
    // number 3, which is channel 4. The wait ends when the points are shown.
    bool Chosen(int winch) {
        const int before = seen.pointsShown;
        tuning.ChooseWinch(winch);
        return bench.RunUntil([&] { return seen.pointsShown > before; }, Milliseconds{5000});
    }

    // Members are built in this order and destroyed in reverse. tuning takes the session and
    // callbacks that point into seen, so it has to come last.
    Seen seen;
    SessionBench bench;
    LoadTuning tuning;
};

TEST(DeviceLoadTuning, AModeIsLoadedWithItsWinchesAndAWinchWithItsPoints) {
    TuningBench t(test::DeviceTestImage(1));
    ASSERT_TRUE(t.Loaded());
    EXPECT_EQ(t.tuning.loadedMode(), 1);
    // Channels 1 and 2 form one pair and channel 4 stands alone, while channel 3 has capacity 0.
    // That makes two winches, numbered 1 and 3.
    ASSERT_EQ(t.tuning.winches().size(), 2u);
    EXPECT_EQ(t.tuning.winches()[0].number, 1);
    EXPECT_EQ(t.tuning.winches()[1].number, 3);
    EXPECT_EQ(t.tuning.chosen(), -1);
    EXPECT_EQ(t.seen.captions.back(), device::kEditorCaption);
    // One status (length field 0), then the mode's page.
    const auto& requests = t.bench.device.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].request.function, kFunctionStatus);
    EXPECT_EQ(requests[0].request.lengthHigh, 0);
    EXPECT_EQ(requests[1].request.page, 1);

    ASSERT_TRUE(t.Chosen(0));
    // Sensors are indexed from 0, so index 1 has 8000 + 100 = 8100 and 16000 + 100 = 16100.
    EXPECT_EQ(t.tuning.devicePoints(1).zero, 8100);
    EXPECT_EQ(t.tuning.devicePoints(1).nominal, 16100);
    EXPECT_TRUE(t.tuning.polling());
    // Polled every second while the winch is chosen.
    const std::size_t before = t.bench.device.RequestsOf(kFunctionStatus).size();
    // The 50 ms beyond five seconds let the fifth poll go out, while the sixth is still far off.
    t.bench.RunFor(Milliseconds{5050});
    EXPECT_EQ(t.bench.device.RequestsOf(kFunctionStatus).size(), before + 5);
    ASSERT_TRUE(t.seen.status.has_value());
    // An index of -1 drops the choice, and the poll ends with it.
    t.tuning.ChooseWinch(-1);
    EXPECT_FALSE(t.tuning.polling());
}

TEST(DeviceLoadTuning, ATestLiftIsRescaledConfirmedWrittenAndSaid) {
    // Delta 8000, nominal 10 t, real 9.5 t: 8421 (8421.05 rounded).
    const auto rescaled = device::RescaledPoints({0, 8000, 16000}, 10.0, 9.5);
    ASSERT_TRUE(rescaled.ok());
    EXPECT_EQ(rescaled.value(), (SensorPoints{0, 8000, 16421}));
    // The real load is the divisor of the rescaling, so 0 is refused.
    EXPECT_FALSE(device::RescaledPoints({0, 8000, 16000}, 10.0, 0.0).ok());
    // Delta 2000 x 10 / 0.5 = 40000, and added to the zero point 30000 this gives 70000. That does
    // not fit in 16 bits, so the result is a failure and not a wrapped value.
    const auto outside = device::RescaledPoints({0, 30000, 32000}, 10.0, 0.5);
    ASSERT_FALSE(outside.ok());
    EXPECT_EQ(outside.message(), "«70000» не является целым числом от -32768 до 32767");

    TuningBench t(test::DeviceTestImage(1));
    ASSERT_TRUE(t.Loaded());
    ASSERT_TRUE(t.Chosen(0));
    std::vector<SensorPoints> planned;
    // The chosen winch is the pair, so both of its sensors are rescaled. Each keeps its own zero
    // point: for index 1, 8100 + 8421 = 16521.
    for (const int sensor : {0, 1}) {
        const NormalisationPair device = t.tuning.devicePoints(sensor);
        const auto points =
            device::RescaledPoints({sensor, device.zero, device.nominal}, 10.0, 9.5);
        ASSERT_TRUE(points.ok());
        planned.push_back(points.value());
    }
    // Only points that differ from the device's are named. The zero point is unchanged here, so it
    // is left out, and sensor index 0 is shown as 1.
    EXPECT_EQ(device::TuningConfirmationText(planned[0], t.tuning.devicePoints(0)),
              "Записать в прибор: Датчик 1, 100 % = 16421?");
    // Here the zero point differs too, 8000 against the device's 8100, so both points are named.
    EXPECT_EQ(device::TuningConfirmationText({1, 8000, 16521}, t.tuning.devicePoints(1)),
              "Записать в прибор: Датчик 2, 0 % = 8000, 100 % = 16521?");
    // Both queued at once: the second takes page 0 as the first left it.
    for (const SensorPoints& points : planned)
        t.tuning.Accept(points, "Иванов");
    ASSERT_TRUE(t.bench.RunUntil([&] { return t.seen.writes.size() == 2; }));
    EXPECT_EQ(t.seen.written, (std::vector<std::string>{"Записано: Датчик 1, 100 % = 16421",
                                                        "Записано: Датчик 2, 100 % = 16521"}));
    EXPECT_EQ(test::PointsIn(t.bench.device.image(), 1, 0).nominal, 16421);
    EXPECT_EQ(test::PointsIn(t.bench.device.image(), 1, 1).nominal, 16521);
    EXPECT_EQ(test::PointsIn(t.bench.device.image(), 1, 0).zero, 8000);
    EXPECT_EQ(t.bench.device.image().page(0)[72], 2);
    EXPECT_EQ(t.tuning.devicePoints(1).nominal, 16521);
}

TEST(DeviceLoadTuning, AfterARefusedWriteThePointsAreTheDevicesReadAgain) {
    TuningBench t(test::DeviceTestImage(1));
    ASSERT_TRUE(t.Loaded());
    ASSERT_TRUE(t.Chosen(1)); // channel 4 alone
    // The device was changed meanwhile (another tool): the points read again are its own.
    WriteI16(t.bench.device.image().page(0), 14, 15000);
    t.bench.device.keepsPages = true;
    // Writes are refused but reads are still answered, so the points can be fetched again after
    // the failure.
    t.bench.device.plan = [](const ParsedRequest& request, std::size_t) {
        return request.function == kFunctionWrite ? Reaction{Answer::WrongAck} : Reaction{};
    };
    const int shown = t.seen.pointsShown;
    // Three nominal values are now in play for sensor index 3: 16300 as first loaded, 9000 as
    // asked for, and 15000 as changed in the device. Only a fresh read can give the last.
    t.tuning.Accept({3, 8300, 9000}, "Иванов");
    ASSERT_TRUE(t.bench.RunUntil([&] { return !t.seen.writes.empty(); }));
    ASSERT_FALSE(t.seen.writes[0].ok());
    EXPECT_EQ(t.seen.writes[0].message().rfind("Нормировки не записаны в прибор! Прибор не "
                                               "подтвердил запись",
                                               0),
              0u);
    EXPECT_TRUE(t.seen.written.empty());
    // The points were shown once more after the refusal, so the display does not stay on the
    // values that were not written.
    EXPECT_GT(t.seen.pointsShown, shown);
    EXPECT_EQ(t.tuning.devicePoints(3).nominal, 15000);
    const auto reads = t.bench.device.RequestsOf(kFunctionRead);
    EXPECT_EQ(reads.back().request.page, 0);
}

TEST(DeviceLoadTuning, AGarbledStatusStopsThePollAndAModeChangeLoadsTheNewMode) {
    auto image = test::DeviceTestImage(1);
    const auto second = test::DeviceTestImage(2);
    std::copy(second->page(2).begin(), second->page(2).end(), image->page(2).begin());
    TuningBench t(std::move(image));
    ASSERT_TRUE(t.Loaded());
    ASSERT_TRUE(t.Chosen(1));
    // The simulator counts modes from 0, so this selects mode 2. LoadMode is not called: the
    // status poll has to notice the change by itself.
    t.bench.device.simulator().setCurrentMode(1);
    const int loads = t.seen.modeLoaded;
    ASSERT_TRUE(t.bench.RunUntil([&] { return t.seen.modeLoaded > loads; }, Milliseconds{3000}));
    // The winch belonged to the old mode, so the choice is dropped. With no winch chosen the poll
    // stays off until the next choice.
    EXPECT_EQ(t.seen.choiceCleared, 1);
    EXPECT_EQ(t.tuning.loadedMode(), 2);
    EXPECT_EQ(t.tuning.chosen(), -1);
    EXPECT_FALSE(t.tuning.polling());

    // Choosing a winch in the new mode starts the poll again, which the garbled status below
    // needs.
    ASSERT_TRUE(t.Chosen(0));
    t.bench.device.plan = [](const ParsedRequest& request, std::size_t) {
        return request.function == kFunctionStatus ? Reaction{Answer::Corrupted} : Reaction{};
    };
    ASSERT_TRUE(t.bench.RunUntil([&] { return !t.tuning.polling(); }, Milliseconds{3000}));
    EXPECT_EQ(t.seen.captions.back(), kTuningCrcCaption);
    // At one poll a second, 5000 ms would add several requests, so an unchanged count proves that
    // the poll does not resume on its own.
    const std::size_t polls = t.bench.device.RequestsOf(kFunctionStatus).size();
    t.bench.RunFor(Milliseconds{5000});
    EXPECT_EQ(t.bench.device.RequestsOf(kFunctionStatus).size(), polls);
}

TEST(DeviceLoadTuning, AModeNotSetOrNotLoadedIsSaid) {
    auto image = test::DeviceTestImage(1);
    ModeRecord unused = DecodeModeRecord(image->page(4));
    unused.flagsA.inUse = false;
    EncodeModeRecord(unused, image->page(4));
    TuningBench t(std::move(image), 3);
    // LoadMode is called directly because Loaded waits for a modeLoaded event, and here the sign
    // of the end is a message.
    t.tuning.LoadMode();
    ASSERT_TRUE(t.bench.RunUntil([&] { return !t.seen.messages.empty(); }));
    EXPECT_EQ(t.seen.messages, std::vector<std::string>{kTuningModeNotSetMessage});
    EXPECT_TRUE(t.tuning.winches().empty());

    t.bench.device.simulator().setCurrentMode(0);
    // The status is still answered, so the mode is known and only the read of its page 1 fails.
    t.bench.device.plan = [](const ParsedRequest& request, std::size_t) {
        return request.function == kFunctionRead && request.page == 1 ? Reaction{Answer::Corrupted}
                                                                      : Reaction{};
    };
    t.tuning.LoadMode();
    ASSERT_TRUE(t.bench.RunUntil([&] { return t.seen.messages.size() == 2; }));
    EXPECT_EQ(t.seen.messages.back(), kTuningModeNotLoadedMessage);
    EXPECT_EQ(t.seen.captions.back().rfind(device::kDirectLinkErrorCaption, 0), 0u);
    // The tail after the fixed caption is checked by length alone, so the two values in it may be
    // anything as long as they take the same room as the sample.
    EXPECT_EQ(t.seen.captions.back().size(),
              std::string(device::kDirectLinkErrorCaption).size() + std::string("3A и 5C").size());
}

} // namespace
} // namespace kovl
