// The limiter model: preparation, cycles, the protective functions, errors, outputs and the
// status record, on the fixture's two-winch crane unless a test says otherwise.
#include <gtest/gtest.h>

#include <vector>

#include "model/bytes.h"
#include "simulator/limiter_panel.h"
#include "tests/simulator/simulator_fixture.h"

namespace kovl::test {
namespace {

// Masks out the speed and slack bits that share the relay value. A set stop bit leaves the winch
// free to work; a stop or a pending error clears it.
constexpr std::uint8_t kStopRelays = kStopRelay1 | kStopRelay2 | kStopRelay3 | kStopRelay4;

TEST(LimiterModel, FirstPreparationPutsBarsOnZeroAndSwitchesAssignedWinchesOn) {
    SimulatorBench bench(TwoWinchMode());
    const LimiterModel& model = bench.model();
    // The bar reaches a tenth of the span past each normalisation point: with points 9000 and
    // 24000 that is 1500, which gives 7500 and 25500.
    for (const SimulatedSensor& sensor : model.sensors) {
        EXPECT_EQ(sensor.bar.position, kZeroPoint);
        EXPECT_EQ(sensor.bar.minimum, 7500);
        EXPECT_EQ(sensor.bar.maximum, 25500);
    }
    // Only the two channels in use get a powered board; the sensors of the other two stay
    // disconnected.
    EXPECT_EQ(bench.simulator.ptk().power, (std::array<bool, 4>{true, true, false, false}));
    EXPECT_TRUE(model.service.normalWork);
    bench.Tick();
    EXPECT_EQ(bench.relays(), kStopRelay1 | kStopRelay2);
    EXPECT_EQ(DisplayText(model.display), "0,00");
    EXPECT_EQ(model.lamps.work, LampColour::Lime);
    EXPECT_EQ(model.lamps.stop, LampColour::Black);
}

TEST(LimiterModel, LaterPreparationsKeepTheBarsAndTheBoards) {
    SimulatorBench bench(TwoWinchMode());
    bench.SetReading(0, 15000);
    bench.simulator.ptk().power[1] = false;
    // A repeated preparation must not undo what the user has set: the moved bar and the board
    // switched off both survive it, although the first preparation sets both.
    bench.simulator.Prepare();
    EXPECT_EQ(bench.model().sensors[0].bar.position, 15000);
    EXPECT_FALSE(bench.simulator.ptk().power[1]);
}

// One load on winch 1 and the state expected after one tick. The steps share a bench, so each one
// starts from the state the previous one left and their order matters.
struct CycleStep {
    double load;
    bool winchInCycle;
    bool craneCycle;
};

TEST(LimiterModel, CycleStartsAboveTheStartLevelAndEndsBelowTheEndLevel) {
    // A winch's protective load is 0 until its load exceeds the cycle start, so a winch that
    // falls to its start level also falls below its end level.
    const std::vector<CycleStep> steps = {
        {0.0, false, false}, {6.0, false, false}, {6.1, true, true},  {50.0, true, true},
        {6.1, true, true},   {6.0, false, false}, {30.0, true, true}, {0.0, false, false},
    };
    SimulatorBench bench(TwoWinchMode());
    for (const auto& step : steps) {
        bench.SetLoad(0, step.load);
        bench.Tick();
        // SetLoad counts sensors from 0 while winch() counts from 1, so load 0 belongs to winch 1.
        // The other winch stays empty, which is why the crane cycle follows this one.
        EXPECT_EQ(bench.winch(1).inCycle, step.winchInCycle) << step.load;
        EXPECT_EQ(bench.model().craneCycle, step.craneCycle) << step.load;
    }
}

TEST(LimiterModel, JointWinchOperationOffHoldsTheOtherWinchUntilTheCraneCycleEnds) {
    for (const bool joint : {false, true}) {
        ModeRecord mode = TwoWinchMode();
        mode.flagsB.jointWinches = joint;
        SimulatorBench bench(mode);
        // A tick without load first, so that winch 2 starts the crane cycle from rest.
        bench.Tick();
        bench.SetLoad(1, 50);
        bench.Tick();
        // The leading winch is counted from 0, so 1 means winch 2, the one that carries the load.
        EXPECT_EQ(bench.model().leadingWinch, 1) << joint;
        EXPECT_EQ((bench.relays() & kStopRelay1) != 0, joint) << joint;
        EXPECT_NE(bench.relays() & kStopRelay2, 0) << joint;
        // The hold has to last for the whole crane cycle, not just for the tick on which the cycle
        // began.
        bench.TickTimes(3);
        EXPECT_EQ((bench.relays() & kStopRelay1) != 0, joint) << joint;
        bench.SetLoad(1, 0);
        bench.Tick();
        EXPECT_FALSE(bench.model().craneCycle);
        // With no load left the crane cycle is over, and winch 1 gets its relay back whether or
        // not joint operation is allowed.
        EXPECT_EQ(bench.relays() & kStopRelays, kStopRelay1 | kStopRelay2) << joint;
    }
}

TEST(LimiterModel, PreliminaryStopReleasesTheWinchForItsTime) {
    SimulatorBench bench(TwoWinchMode());
    // 85 lies well under the mean stop of 95, so it is the preliminary stop alone that releases
    // the winch here.
    bench.SetLoad(0, 85);
    bench.Tick(); // enters the cycle
    EXPECT_NE(bench.relays() & kStopRelay1, 0);
    EXPECT_TRUE(bench.Tick().beep); // released: the computer beeps
    EXPECT_TRUE(bench.winch(1).prelimRunning);
    EXPECT_EQ(bench.relays() & kStopRelay1, 0);
    // The releasing tick above already counts as the first, so the loop starts at 1. The relay is
    // off for kPrelimSeconds ticks in all and comes back on the next one.
    for (int tick = 1; tick < kPrelimSeconds; ++tick) {
        bench.Tick();
        EXPECT_EQ(bench.relays() & kStopRelay1, 0) << tick;
    }
    bench.Tick();
    EXPECT_FALSE(bench.winch(1).prelimRunning);
    EXPECT_NE(bench.relays() & kStopRelay1, 0);
}

TEST(LimiterModel, AStopDuringThePreliminaryStopKeepsTheRelayOffUntilLiftEnable) {
    SimulatorBench bench(TwoWinchMode());
    bench.SetLoad(0, 85);
    // The first tick enters the cycle and the second starts the preliminary stop.
    bench.TickTimes(2);
    bench.SetLoad(0, 96); // stop by mean load
    // The last of these ticks is the one on which the relay would come back if the preliminary
    // stop were the only reason to hold it. It stays off because the mean stop has been reached in
    // the meantime.
    bench.TickTimes(kPrelimSeconds);
    EXPECT_TRUE(bench.winch(1).stopped);
    EXPECT_EQ(bench.relays() & kStopRelay1, 0);
    EXPECT_EQ(bench.model().lamps.stop, LampColour::Red);
    // The stop is latched: running out of preliminary time does not clear it, the fall below lift
    // enable does.
    bench.SetLoad(0, 74.9); // below lift enable
    bench.Tick();
    EXPECT_FALSE(bench.winch(1).stopped);
    EXPECT_NE(bench.relays() & kStopRelay1, 0);
}

// Expected flags for one steady load. `stopped` also stands for the released state and for the
// relay being off, which the test checks against the same value.
struct StopCase {
    const char* name;
    double load;
    bool stopped;
    bool peakStop;
};

TEST(LimiterModel, StopsByMeanAndPeakLoad) {
    // Both levels are inclusive: 94.9 passes and 95 stops, 99.9 is still a mean stop and 100 adds
    // the peak stop. The peak flag comes on top of the stop flag and does not replace it.
    const std::vector<StopCase> cases = {
        {"below the stop", 94.9, false, false},
        {"at the mean stop", 95, true, false},
        {"below the peak stop", 99.9, true, false},
        {"at the peak stop", 100, true, true},
    };
    for (const auto& c : cases) {
        ModeRecord mode = TwoWinchMode();
        // With the preliminary stop on, 94.9 would release the winch as 85 does above, and the
        // relay could no longer tell a stop from a preliminary one.
        mode.flagsA.prelimStop = false;
        SimulatorBench bench(mode);
        bench.SetLoad(0, c.load);
        // Two ticks, because the first one is the tick that enters the cycle.
        bench.TickTimes(2);
        EXPECT_EQ(bench.winch(1).stopped, c.stopped) << c.name;
        EXPECT_EQ(bench.winch(1).peakStop, c.peakStop) << c.name;
        EXPECT_EQ(bench.winch(1).released, c.stopped) << c.name;
        EXPECT_EQ((bench.relays() & kStopRelay1) == 0, c.stopped) << c.name;
    }
}

TEST(LimiterModel, AllRelaysControlReleasesEveryWinch) {
    ModeRecord mode = TwoWinchMode();
    mode.flagsB.jointWinches = true; // so winch 2 is not held by the cycle itself
    mode.relayControl = kRelayControlAll;
    SimulatorBench bench(mode);
    bench.SetLoad(0, 96);
    bench.TickTimes(2);
    // Winch 2 carries nothing and may work jointly, so its relay is off purely because relay
    // control passes winch 1's stop on to every winch.
    EXPECT_EQ(bench.relays() & kStopRelays, 0);
    mode.relayControl = 0;
    // Preparation takes the mode from the image, so the changed record has to be encoded into its
    // page first. Changing the local copy alone would have no effect on the model.
    EncodeModeRecord(mode, bench.image->page(1));
    bench.simulator.Prepare();
    bench.TickTimes(2);
    // Winch 1 still carries 96 and stays stopped, while winch 2 is free again.
    EXPECT_EQ(bench.relays() & kStopRelays, kStopRelay2);
}

TEST(LimiterModel, RelaysComingBackNeverLiftAnotherWinchsStop) {
    ModeRecord mode = TwoWinchMode();
    mode.flagsA.prelimStop = false;
    mode.flagsB.jointWinches = true;
    mode.relayControl = kRelayControlAll;
    SimulatorBench bench(mode);
    bench.SetLoad(0, 50);
    bench.SetLoad(1, 96);
    bench.TickTimes(2); // winch 2 stopped with all relays
    EXPECT_TRUE(bench.winch(2).stopped);
    EXPECT_EQ(bench.relays() & kStopRelays, 0);
    // 8000 is below the valid range, so sensor 1 raises error 31, which switches the stop relays
    // off for a reason that has nothing to do with winch 2.
    bench.SetReading(0, 8000); // an error comes and goes
    bench.Tick();
    EXPECT_EQ(bench.model().error, 31);
    bench.SetLoad(0, 50);
    bench.Tick();
    EXPECT_EQ(bench.model().error, kNoError);
    // When an error goes, relays are switched back on. Winch 1 at 50 has no stop of its own, so a
    // recovery that looked at each winch separately would free it here and break the all-relays
    // rule.
    EXPECT_EQ(bench.relays() & kStopRelays, 0) << "winch 2's stop still holds every winch";
    bench.SetLoad(1, 70); // lift enable
    bench.Tick();
    EXPECT_EQ(bench.relays() & kStopRelays, kStopRelay1 | kStopRelay2);
}

// A raw reading on a sensor counted from 0, with the error it must raise: 31 for the first sensor
// and 32 for the second.
struct RangeCase {
    std::size_t sensor;
    int reading;
    int error;
};

TEST(LimiterModel, ReadingsOutsideTheValidRangeAreErrorsOneStepOutside) {
    // The limits themselves are valid: 8384 and 24384 pass, while 8383 and 24385 do not.
    const std::vector<RangeCase> cases = {
        {0, 8384, kNoError}, {0, 8383, 31}, {0, 24384, kNoError},
        {0, 24385, 31},      {1, 8383, 32}, {1, 24385, 32},
    };
    for (const auto& c : cases) {
        SimulatorBench bench(TwoWinchMode());
        bench.SetReading(c.sensor, c.reading);
        const TickEffects effects = bench.Tick();
        EXPECT_EQ(bench.model().error, c.error) << c.reading;
        // A valid reading has nothing more to show; the checks below concern the life of an error.
        if (c.error == kNoError)
            continue;
        EXPECT_TRUE(effects.beep);
        EXPECT_EQ(DisplayText(bench.model().display), "E-" + std::to_string(c.error));
        EXPECT_EQ(bench.relays() & kStopRelays, 0) << "stop relays off while the error is pending";
        EXPECT_EQ(bench.model().lamps.stop, LampColour::Red);
        bench.SetReading(c.sensor, kZeroPoint);
        EXPECT_TRUE(bench.Tick().beep) << "the error has just gone";
        // The relays return on the very tick that finds the reading valid again, with no further
        // delay.
        EXPECT_EQ(bench.relays() & kStopRelays, kStopRelay1 | kStopRelay2);
    }
}

TEST(LimiterModel, ASensorWithoutItsBoardIsMissingOnlyWhereItsChannelIsInUse) {
    SimulatorBench bench(TwoWinchMode());
    bench.Tick();
    EXPECT_EQ(bench.model().sensors[2].reading, kAbsentReading); // unused channel, no board
    EXPECT_EQ(bench.model().error, kNoError);
    // Channel 2 is in use, so the same absent reading that was harmless on sensor 3 now becomes
    // error 22.
    bench.simulator.ptk().power[1] = false;
    bench.Tick();
    EXPECT_EQ(bench.model().sensors[1].reading, kAbsentReading);
    EXPECT_EQ(bench.model().error, 22);
    EXPECT_EQ(DisplayText(bench.model().display), "E-22");
    // A board set to another address connects another sensor.
    bench.simulator.ptk().power[1] = true;
    // Board 2 now serves sensor 3, which starts to read its bar. Sensor 2 is left without a
    // connection although its board has power, so error 22 remains.
    ApplyBoardSwitches(bench.simulator.ptk(), 1, {false, true, false, false}); // address 2
    bench.Tick();
    EXPECT_EQ(bench.model().sensors[1].reading, kAbsentReading);
    EXPECT_EQ(bench.model().sensors[2].reading, kZeroPoint);
    EXPECT_EQ(bench.model().error, 22);
}

TEST(LimiterModel, QualityCheckAfterInstallationIsError66WithoutABeep) {
    SimulatorBench bench(TwoWinchMode());
    // One day later than 44100, the day that the second half of the test writes as the same day.
    // The value goes straight into the image, and the preparation that follows picks it up.
    WriteI32(bench.image->page(kIdentificationPage), kIdentificationLayout.otkSetupDay.offset,
             44101);
    bench.simulator.Prepare();
    // 50 would start a cycle on a working limiter, so a winch that stays out of its cycle proves
    // that the protective functions were skipped.
    bench.SetLoad(0, 50);
    const TickEffects effects = bench.Tick();
    EXPECT_EQ(bench.model().error, kQualityCheckDateError);
    EXPECT_EQ(DisplayText(bench.model().display), "E-66");
    EXPECT_FALSE(effects.beep);
    EXPECT_FALSE(bench.winch(1).inCycle); // no protective functions
    EXPECT_EQ(bench.relays() & kStopRelays, 0);
    // The same day is not later.
    WriteI32(bench.image->page(kIdentificationPage), kIdentificationLayout.otkSetupDay.offset,
             44100);
    bench.simulator.Prepare();
    bench.Tick();
    EXPECT_EQ(bench.model().error, kNoError);
}

TEST(LimiterModel, SpeedReductionHasTwoPercentHysteresisAndMayBeInverted) {
    for (const bool inverted : {false, true}) {
        ModeRecord mode = TwoWinchMode();
        mode.flagsA.prelimStop = false;
        mode.flagsC.invertSpeedRelay = inverted;
        SimulatorBench bench(mode);
        // 70 does not switch the reduction on and 71 does. 68.5 lies inside the hysteresis and
        // stays reduced only because the step before it was; 67.9 is more than two percent below
        // 70 and ends it.
        const std::vector<std::pair<double, bool>> steps = {
            {50, false}, {70, false}, {71, true}, {68.5, true}, {67.9, false}};
        for (const auto& [load, reduced] : steps) {
            bench.SetLoad(0, load);
            bench.Tick();
            EXPECT_EQ(bench.model().speedReduced[0], reduced) << load;
            // Inversion changes the relay bit alone. The model's own state keeps its meaning, so
            // the bit must equal `reduced` exclusive-or `inverted`.
            EXPECT_EQ((bench.relays() & kSpeedRelay1) != 0, reduced != inverted) << load;
        }
    }
}

TEST(LimiterModel, SlackBelowTheSlackStop) {
    for (const bool inverted : {false, true}) {
        ModeRecord mode = TwoWinchMode();
        mode.flagsC.invertSlackRelay = inverted;
        SimulatorBench bench(mode);
        // The zero point is 9000 and the span 15000, so (8400 - 9000) / 15000 is -4 %, and the
        // comparison is strict.
        bench.SetReading(0, 8400); // exactly -4 %: not below
        bench.Tick();
        EXPECT_FALSE(bench.model().slack[0]);
        EXPECT_EQ((bench.relays() & kSlackRelay1) != 0, inverted);
        // Still above 8384, the lowest valid reading: slack has to be tested in this narrow band,
        // because a lower value would raise a range error.
        bench.SetReading(0, 8390); // -4.07 %
        bench.Tick();
        EXPECT_TRUE(bench.model().slack[0]);
        EXPECT_EQ((bench.relays() & kSlackRelay1) != 0, !inverted);
        // The lamp follows the slack itself and does not change with the relay's inversion.
        EXPECT_EQ(bench.model().lamps.slack1, LampColour::Yellow);
        EXPECT_EQ(bench.model().lamps.slack2, LampColour::Black);
    }
}

TEST(LimiterModel, DangerIsLookedAtEverySecondTickAndTheToneToggles) {
    ModeRecord mode = TwoWinchMode();
    // With it on, 86 would also release the winch and make the computer beep, and the beep could
    // not be compared with the tone.
    mode.flagsA.prelimStop = false;
    SimulatorBench bench(mode);
    bench.SetLoad(0, 86);
    // The tone flips on ticks 0, 2 and 4 and is held on the ticks between them.
    const std::vector<bool> tone = {true, true, false, false, true, true};
    for (std::size_t tick = 0; tick < tone.size(); ++tick) {
        const TickEffects effects = bench.Tick();
        EXPECT_EQ(bench.model().warningTone, tone[tick]) << tick;
        // The tone is off before the first tick, so tick 0 counts as a change as well.
        EXPECT_EQ(effects.warningToneChanged, tick == 0 || tone[tick] != tone[tick - 1]) << tick;
        EXPECT_EQ(effects.beep, tone[tick]) << tick;
        EXPECT_EQ(bench.model().lamps.danger, LampColour::Yellow) << tick;
    }
    bench.SetLoad(0, 0); // the cycle ends: no danger, no tone
    bench.Tick();
    EXPECT_FALSE(bench.model().danger);
    EXPECT_FALSE(bench.model().warningTone);
}

TEST(LimiterModel, DisplayAndStatusCarryTheCraneLoad) {
    SimulatorBench bench(TwoWinchMode());
    bench.SetLoad(0, 50);
    bench.Tick();
    EXPECT_EQ(DisplayText(bench.model().display), "5,00"); // 50 % of 10 t
    const StatusRecordBytes status = bench.simulator.StatusRecord();
    EXPECT_EQ(ReadU16(status, 17), 500);  // tonnes x 100
    // The 5 t on the hook are a quarter of the crane's 20 t.
    EXPECT_EQ(ReadU16(status, 19), 2500); // crane 25 % x 100
    EXPECT_EQ(ReadI16(status, 30), 5000); // sensor 1 at 50 %
    EXPECT_EQ(status[2], kStopRelay1);    // winch 2 held while winch 1 leads
    EXPECT_EQ(bench.model().lamps.mainWinch, LampColour::Lime);
    // The bar follows winch 1's 50 %, with half a percent on top, and not the crane's 25 %.
    EXPECT_EQ(LoadBarValue(bench.model()), 50.5);
    bench.SetLoad(0, 0);
    bench.Tick();
    EXPECT_EQ(ReadU16(bench.simulator.StatusRecord(), 17), 0);
}

TEST(LimiterModel, StatusRecordCarriesEachSensorInItsOwnField) {
    ModeRecord mode = TwoWinchMode();
    // Each channel needs a capacity of its own, or its sensor would get no powered board and read
    // as absent.
    mode.channelCapacities = {5, 5, 5, 5};
    mode.cycleStart = 100; // no cycle: only the loads matter here
    mode.cycleEnd = 99;
    SimulatorBench bench(mode, 2);
    // Four different readings, so that two swapped fields cannot go unnoticed.
    const std::array<int, 4> readings = {10500, 12000, 8400, 15667};
    for (std::size_t k = 0; k < 4; ++k)
        bench.SetReading(k, readings[k]);
    bench.Tick();
    const StatusRecordBytes status = bench.simulator.StatusRecord();
    EXPECT_EQ(status[8], 2); // current mode, 0-based
    // Percent times 100, cut toward zero: 15667 is 6667 / 15000 = 44.4467 %, stored as 4444 and
    // not 4445. 8400 shows that the field is signed.
    const std::array<int, 4> hundredths = {1000, 2000, -400, 4444};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(ReadU16(status, 9 + 2 * k), readings[k]) << k;
        EXPECT_EQ(ReadI16(status, 30 + 2 * k), hundredths[k]) << k;
    }
    // The offsets left out are 2 for the relays, 8 for the mode, 9 to 16 for the readings and 17
    // to 20 for the tonnes and the crane load. The sensor loads take 30 to 37.
    for (std::size_t offset : {0, 1, 3, 4, 5, 6, 7, 21, 22, 23, 24, 25, 26, 27, 28, 29})
        EXPECT_EQ(status[offset], 0) << offset;
    for (std::size_t offset = 38; offset < status.size(); ++offset)
        EXPECT_EQ(status[offset], 0) << offset;
}

TEST(LimiterModel, ExtremeValuesAreHeldInsideTheStatusFields) {
    ModeRecord mode = TwoWinchMode();
    mode.craneCapacity = 1000;
    mode.channelCapacities = {1000, 1000, 0, 0};
    mode.flagsA.prelimStop = false;
    SimulatorBench bench(mode);
    bench.SetLoad(0, 90); // 900 t: 90000 hundredths do not fit 16 bits
    bench.Tick();
    EXPECT_EQ(DisplayText(bench.model().display), "900,0");
    EXPECT_EQ(ReadU16(bench.simulator.StatusRecord(), 17), 65535);
    // The crane load field is unsigned, so a negative load is held at 0. The sensor field is
    // signed and keeps -406, which is -406.67 cut toward zero.
    bench.SetReading(0, 8390); // both channels below zero: the crane load is negative
    bench.SetReading(1, 8390);
    bench.Tick();
    EXPECT_LT(bench.model().craneLoad, 0.0f);
    EXPECT_EQ(ReadU16(bench.simulator.StatusRecord(), 19), 0);
    EXPECT_EQ(ReadI16(bench.simulator.StatusRecord(), 30), -406);
}

TEST(LimiterModel, AZeroSpanKeepsThePreviousLoad) {
    // The load is 100 x (reading - zero) / (nominal - zero). Equal points would divide by zero, so
    // the third argument, the previous load, is returned instead.
    EXPECT_FLOAT_EQ(SensorLoad(12000, {5000, 5000}, 42.5f), 42.5f);
    EXPECT_FLOAT_EQ(SensorLoad(12000, {9000, 24000}, 42.5f), 20.0f);
    // Numerator and denominator are both -50 here, so a falling span needs no case of its own.
    EXPECT_FLOAT_EQ(SensorLoad(1150, {1200, 1150}, 0), 100.0f); // falling span
}

TEST(LimiterModel, SpreaderWithOneWinchCarriesAllFourChannels) {
    ModeRecord mode = TwoWinchMode();
    mode.equipmentType = kSpreaderEquipment;
    mode.flagsC.spreaderSingleWinch = true;
    mode.flagsA.winch1IsPair = mode.flagsA.winch2IsPair = true;
    mode.flagsA.prelimStop = false;
    mode.craneCapacity = 40;
    mode.channelCapacities = {5, 5, 10, 10};
    // Each pair's capacity is the sum of its two channels: 5 + 5 and 10 + 10.
    mode.pairCapacities = {10, 20};
    SimulatorBench bench(mode);
    EXPECT_EQ(bench.simulator.ptk().power, (std::array<bool, 4>{true, true, true, true}));
    for (std::size_t k = 0; k < 4; ++k)
        bench.SetLoad(k, 60);
    bench.Tick();
    // At 60 % the channels carry 3 + 3 + 6 + 6 = 18 t. That is 60 % of their 30 t and 45 % of the
    // crane's 40 t.
    EXPECT_FLOAT_EQ(bench.model().winchLoad[0], 60.0f);
    EXPECT_FLOAT_EQ(bench.model().craneLoad, 45.0f); // 30 t of 40 t
    EXPECT_TRUE(bench.winch(1).inCycle);             // the winch has a capacity of its own
    EXPECT_EQ(DisplayText(bench.model().display), "18,00");
}

TEST(LimiterModel, AnOverloadedChannelOfAPairStopsItsWinch) {
    ModeRecord mode = TwoWinchMode();
    mode.flagsA.winch1IsPair = true;
    mode.flagsA.prelimStop = false;
    mode.flagsB.jointWinches = true;
    mode.pairCapacities = {20, 0};
    mode.channelCapacities = {10, 10, 5, 0};
    mode.craneCapacity = 25;
    SimulatorBench bench(mode);
    // Otherwise channel 2's bar would follow channel 1's. Held at 0 %, it leaves the pair with
    // half of channel 1's percentage, 47.5 % at most, so the winch's own stop cannot be what
    // switches the relay.
    bench.simulator.model().pairChannels12 = false; // channel 2 stays at 0 %
    // Overload begins at 95 and ends only below 85: 90 and 85 are overloaded because they are
    // reached from above, while 80 on the way up is not.
    const std::vector<std::pair<double, bool>> steps = {
        {80, false}, {95, true}, {90, true}, {85, true}, {84.9, false}};
    for (const auto& [load, overloaded] : steps) {
        bench.SetLoad(0, load);
        const TickEffects effects = bench.Tick();
        EXPECT_EQ(bench.model().winchOverloaded[0], overloaded) << load;
        EXPECT_EQ((bench.relays() & kStopRelay1) == 0, overloaded) << load;
        EXPECT_EQ(effects.beep, overloaded) << load;
        EXPECT_EQ(bench.model().lamps.work, overloaded ? LampColour::Black : LampColour::Lime);
    }
}

TEST(LimiterModel, PairedTrackBarFollowsItsLeader) {
    ModeRecord mode = TwoWinchMode();
    mode.flagsA.winch1IsPair = true;
    mode.pairCapacities = {20, 0};
    SimulatorBench bench(mode);
    EXPECT_TRUE(bench.model().pairChannels12);
    EXPECT_FALSE(bench.model().pairChannels34);
    // Only the leader is moved; the tick copies its position to the second bar of the pair.
    bench.SetReading(0, 16500);
    bench.Tick();
    EXPECT_EQ(bench.model().sensors[1].bar.position, 16500);
    bench.simulator.model().pairChannels12 = false; // the user unticks the box
    bench.SetReading(0, 12000);
    bench.Tick();
    // Once released, the second bar stays where its leader last put it and does not jump back.
    EXPECT_EQ(bench.model().sensors[1].bar.position, 16500);
}

TEST(LimiterModel, ChangeableTraverseStartsItsCyclesAboveTheLoadAtPreparation) {
    ModeRecord mode = TwoWinchMode();
    // For other equipment the load at preparation is ignored and the start level stays at the
    // mode's 6.
    EXPECT_EQ(CycleLevelsAtPreparation(mode, 20.7f).start, 6);
    mode.equipmentType = kChangeableCraneEquipment;
    const CycleLevels levels = CycleLevelsAtPreparation(mode, 20.7f);
    // The load is added as whole percent: 20.7 counts as 20, and 6 + 20 = 26.
    EXPECT_EQ(levels.start, 26);
    EXPECT_EQ(levels.end, 25);
    SimulatorBench bench(mode);
    bench.SetLoad(0, 30);
    // The tick turns the bar's position into a winch load, which the next preparation adds: 6 + 30
    // = 36. Winch 2 is empty and keeps 6.
    bench.Tick();
    bench.simulator.Prepare();
    EXPECT_EQ(bench.winch(1).cycleStart, 36);
    EXPECT_EQ(bench.winch(2).cycleStart, 6);
}

TEST(LimiterModel, ChannelWarningLampsGoRedThenBlinkFromTheStopLoad) {
    SimulatorBench bench(TwoWinchMode());
    bench.SetLoad(0, 50);
    bench.Tick();
    EXPECT_EQ(bench.model().lamps.channelWarning[0], LampColour::Red);
    EXPECT_EQ(bench.model().lamps.channelWarning[1], LampColour::Black);
    EXPECT_EQ(bench.model().lamps.channel[0], LampColour::Lime);
    EXPECT_EQ(bench.model().lamps.channel[2], LampColour::Black);
    // Above the stop load the lamp changes on each tick. The test leaves open which phase comes
    // first, so it compares two ticks in a row and asks for red in one of them.
    bench.SetLoad(0, 96);
    bench.Tick();
    const LampColour first = bench.model().lamps.channelWarning[0];
    bench.Tick();
    const LampColour second = bench.model().lamps.channelWarning[0];
    EXPECT_NE(first, second);
    EXPECT_TRUE(first == LampColour::Red || second == LampColour::Red);
    EXPECT_EQ(bench.model().lamps.midi, LampColour::Lime);
    EXPECT_EQ(bench.model().lamps.netto, LampColour::Black);
}

} // namespace
} // namespace kovl::test
