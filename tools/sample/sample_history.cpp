/*
 * Invents a crane's working history day by day: PlanSampleHistory walks the calendar from the
 * installation, asks IsWorkDay about a date and fills a working day with cycles from MakeCycle
 * until the planned count is reached. Times are minutes, or seconds for cycle ends, counted from
 * the origin of the day numbers. All chance comes from the one SampleRandom passed along, so the
 * order and number of draws are part of the result: an added or moved draw changes everything
 * after it for the same seed.
 */
#include "tools/sample/sample_history.h"

#include <algorithm>

namespace kovl {

namespace {

// 18:30, or minute 1110 of the day. It limits when a cycle may start; one already begun runs to
// its end.
constexpr int kShiftEndMinute = 18 * 60 + 30;

// Weighted choice by subtraction. With shares of 600, 300 and 100, a draw of 750 passes the first
// mode, leaves 150 and falls within the second. If the shares in use add up to less than 1000, the
// remaining draws go to mode 0.
int PickMode(SampleRandom& random, const SampleCrane& crane) {
    int pick = static_cast<int>(random.Below(1000));
    for (int m = 0; m < kSampleModeCount; ++m) {
        if (!crane.modes[m].inUse)
            continue;
        if (pick < crane.modes[m].usagePerMille)
            return m;
        pick -= crane.modes[m].usagePerMille;
    }
    return 0;
}

// Mostly light and medium loads with a tail of heavy ones, all below the stop threshold.
int OrdinaryLoad(SampleRandom& random) {
    // Half of the draws are light, 350 in 1000 medium and 150 heavy. The bands overlap, so the
    // loads have no gap between them.
    const std::uint32_t kind = random.Below(1000);
    if (kind < 500)
        return random.Range(6, 40);
    if (kind < 850)
        return random.Range(30, 75);
    return random.Range(70, 104);
}

// Starts above 104, the top of the ordinary loads, so that an overload cannot be mistaken for a
// heavy lift.
int OverloadLoad(SampleRandom& random) {
    return random.Range(110, 128);
}

bool IsWorkDay(SampleRandom& random, std::int32_t day) {
    const CivilDate date = DateFromDayNumber(day);
    if (date.month == 1 && date.day <= 8)
        return false;                                              // new-year holidays
    // Day 1 gives 0, a Sunday. Adding 7 before the second remainder keeps the result in 0..6 for
    // day numbers below 1 too: day 0 gives 6.
    const int weekday = static_cast<int>(((day - 1) % 7 + 7) % 7); // 0 = Sunday
    if (weekday == 0)
        return random.Chance(50);
    if (weekday == 6)
        return random.Chance(200);
    return random.Chance(880);
}

// Places a run wholly inside the hold. For a hold of 40 s from second 6 and a draw of 50 percent,
// the run lasts 20 s and starts between 6 and 26, so it ends by 46. This needs a hold of at least
// 1 s and a maxPercent of at most 100.
SampleMechanismRun MechanismRun(SampleRandom& random, int holdStart, int holdLength, int minPercent,
                                int maxPercent) {
    const int length = std::max(1, holdLength * random.Range(minPercent, maxPercent) / 100);
    const int start = holdStart + random.Range(0, holdLength - length);
    return {static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(length)};
}

SampleCycle MakeCycle(SampleRandom& random, const SampleCrane& crane, bool trip) {
    SampleCycle cycle;
    cycle.mode = PickMode(random, crane);
    const SampleMode& mode = crane.modes[cycle.mode];
    const bool joint = mode.jointWinches;
    // Two draws make the usual lengths commoner than the extremes.
    const std::uint32_t spread = joint ? 60 : 150;
    const std::uint32_t part1 = random.Below(spread);
    const std::uint32_t part2 = random.Below(spread);
    // Gives 35 to 153 s in a joint mode and 45 to 343 s otherwise.
    cycle.duration = static_cast<std::uint16_t>((joint ? 35 : 45) + part1 + part2);
    cycle.riseSeconds = random.Range(3, 7);
    cycle.fallSeconds = random.Range(3, 7);
    cycle.holdPercent = random.Range(95, 99);

    if (trip) {
        // Skew is a difference within a pair of channels, so it needs a mode whose first winch
        // hangs on such a pair.
        if (!joint && mode.pairWinch[0] && random.Chance(200))
            cycle.trip = SampleTrip::Skew;
        else if (random.Chance(100))
            cycle.trip = SampleTrip::SensorBreak;
        else
            cycle.trip = SampleTrip::Overload;
    }
    if (joint) {
        const int first = random.Range(40, 95);
        cycle.winchPeak[0] = first;
        // Both winches share one load, so the second stays within 8 of the first.
        cycle.winchPeak[1] = std::clamp(first + random.Range(-8, 8), 6, 104);
        if (cycle.trip == SampleTrip::Overload) {
            // Only one of the two is raised to an overload; the other keeps its ordinary peak.
            const int tripped = random.Range(0, 1);
            cycle.winchPeak[tripped] = OverloadLoad(random);
        }
    } else {
        // A skew belongs to the pair on the first winch, so that winch is forced, and no draw is
        // made for the choice.
        const bool main = cycle.trip == SampleTrip::Skew || random.Chance(800);
        const int winch = main ? 0 : 1;
        if (cycle.trip == SampleTrip::Overload)
            cycle.winchPeak[winch] = OverloadLoad(random);
        else if (cycle.trip == SampleTrip::Skew)
            cycle.winchPeak[winch] = random.Range(45, 95);
        else
            cycle.winchPeak[winch] = OrdinaryLoad(random);
    }
    cycle.service = cycle.trip == SampleTrip::None && random.Chance(3);
    cycle.wind = random.Chance(8);
    cycle.blocked = random.Chance(2);

    const int holdStart = cycle.riseSeconds + 1;
    // Even the shortest joint cycle leaves a hold: 35 s less a fall of 7 and a start at second 8
    // is 20 s.
    const int holdLength = cycle.duration - cycle.fallSeconds - holdStart;
    if (random.Chance(900))
        cycle.mechanisms[0] = MechanismRun(random, holdStart, holdLength, 30, 70); // slewing
    if (random.Chance(500))
        cycle.mechanisms[1] = MechanismRun(random, holdStart, holdLength, 10, 30); // luffing
    if (random.Chance(250))
        cycle.mechanisms[2] = MechanismRun(random, holdStart, holdLength, 5, 20); // telescope
    for (int w = 0; w < kSampleWinchCount; ++w)
        cycle.winchSwitchOns[w] = cycle.winchPeak[w] > 0 ? random.Range(1, 3) : 0;
    cycle.idleSlewSeconds = random.Chance(400) ? random.Range(10, 60) : 0;
    cycle.idleHookSeconds = random.Chance(300) ? random.Range(5, 30) : 0;
    cycle.noiseSeed = random.Next();
    return cycle;
}

} // namespace

// Minute 1110 of a day becomes 18:30. The year is stored as an offset from 2000 in one byte, so
// dates must lie in 2000 to 2255.
Timestamp SampleTimestamp(std::int64_t minute) {
    const auto day = static_cast<std::int32_t>(minute / kMinutesPerDay);
    const auto ofDay = static_cast<int>(minute % kMinutesPerDay);
    const CivilDate date = DateFromDayNumber(day);
    return {static_cast<std::uint8_t>(ofDay % 60), static_cast<std::uint8_t>(ofDay / 60),
            static_cast<std::uint8_t>(date.day), static_cast<std::uint8_t>(date.month),
            static_cast<std::uint8_t>(date.year - 2000)};
}

NumberedTimestamp SampleCycleStamp(const SampleCycle& cycle) {
    return MakeNumberedTimestamp(cycle.sequence, SampleTimestamp(cycle.startMinute));
}

// Expects at least one cycle and no more trips than cycles, otherwise the trip count cannot be
// met.
SampleHistory PlanSampleHistory(SampleRandom& random, const SampleHistoryPlan& plan) {
    const SampleCrane& crane = SampleCraneLayout();
    SampleHistory history;
    history.installationDay = plan.installationDay;
    history.tripCount = plan.tripCount;
    history.cycles.reserve(plan.cycleCount);

    // Trips are spread over the history by selection sampling, so their number is exact.
    std::uint32_t tripsLeft = plan.tripCount;
    std::int64_t lastEndSecond = 0;
    std::int32_t day = plan.installationDay + random.Range(1, 6);
    while (history.cycles.size() < plan.cycleCount) {
        if (!IsWorkDay(random, day)) {
            ++day;
            continue;
        }
        const std::int64_t dayStart = static_cast<std::int64_t>(day) * kMinutesPerDay;
        const int shiftStart = 8 * 60 + random.Range(0, 59);
        const int planned = random.Range(6, 28);
        std::int64_t minute = dayStart + shiftStart + random.Range(5, 30);
        for (int i = 0; i < planned && history.cycles.size() < plan.cycleCount; ++i) {
            if (minute - dayStart > kShiftEndMinute)
                break;
            const auto index = static_cast<std::uint32_t>(history.cycles.size());
            // The chance is trips left over cycles left, for example 300 in 5000 at the start.
            // Once both are equal every remaining cycle trips, and with no trips left none does.
            const bool trip = random.Below(plan.cycleCount - index) < tripsLeft;
            if (trip)
                --tripsLeft;
            SampleCycle cycle = MakeCycle(random, crane, trip);
            cycle.sequence = static_cast<std::uint16_t>(index + 1);
            cycle.startMinute = minute;
            history.cycles.push_back(cycle);
            lastEndSecond = minute * 60 + cycle.duration;
            // Rounds the end up to a full minute: a cycle from minute 500 lasting 130 s ends in
            // minute 503, and the next starts 2 to 25 minutes later, so cycles never overlap.
            minute = (lastEndSecond + 59) / 60 + random.Range(2, 25);
        }
        // lastEndSecond belongs to this day, because a working day gets at least one cycle: the
        // first starts by 09:29, well before the limit.
        const std::int64_t shiftEnd = (lastEndSecond + 59) / 60 + random.Range(10, 45);
        // Counts the whole shift, pauses between cycles included.
        history.workMinutes += static_cast<std::uint32_t>(shiftEnd - (dayStart + shiftStart));
        ++day;
    }
    history.readingMinute = (lastEndSecond + 59) / 60 + random.Range(15, 90);
    return history;
}

} // namespace kovl
