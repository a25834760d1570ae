// The display board's load levels and the pace of its alert.
#include <gtest/gtest.h>

#include <string>

#include "protocol/board_signal.h"

namespace kovl {
namespace {

// The load is in hundredths of a percent and loses its fraction before it is compared: 8999
// becomes 89 and stays green, 9000 reaches yellow, 11000 reaches red. Negative loads are green,
// down to the lowest 16-bit value.
TEST(BoardSignal, LevelsFollowTheTruncatedPercent) {
    const struct {
        std::int16_t hundredths;
        LoadLevel level;
    } cases[] = {{0, LoadLevel::Green},      {8999, LoadLevel::Green}, {9000, LoadLevel::Yellow},
                 {10999, LoadLevel::Yellow}, {11000, LoadLevel::Red},  {-150, LoadLevel::Green},
                 {-32768, LoadLevel::Green}, {32767, LoadLevel::Red}};
    for (const auto& c : cases)
        EXPECT_EQ(SensorLoadLevel(c.hundredths), c.level) << c.hundredths;
}

// One sensor is enough to raise the level of the whole record, and the others cannot average it
// down.
TEST(BoardSignal, TheWorstSensorWins) {
    StatusRecord record;
    record.sensorLoad = {5000, 11200, 5000, 5000};
    EXPECT_EQ(WorstLoadLevel(record), LoadLevel::Red);
    record.sensorLoad = {9500, 100, -100, 0};
    EXPECT_EQ(WorstLoadLevel(record), LoadLevel::Yellow);
    record.sensorLoad = {8999, 8999, 8999, 8999};
    EXPECT_EQ(WorstLoadLevel(record), LoadLevel::Green);
}

// 'x' where the alert sounds, '.' where it does not.
std::string Pattern(AlertCountdown& countdown, LoadLevel level, int ticks, bool muted = false) {
    // The countdown is taken by reference and keeps its state, so successive calls on one object
    // continue a single sequence of ticks.
    std::string pattern;
    for (int i = 0; i < ticks; ++i)
        pattern += countdown.Tick(level, muted) ? 'x' : '.';
    return pattern;
}

// A new countdown sounds on its very first tick. Yellow then sounds on ticks 11 and 21.
TEST(BoardSignal, RedSoundsEverySecondTickYellowEveryTenthGreenNever) {
    AlertCountdown red;
    EXPECT_EQ(Pattern(red, LoadLevel::Red, 8), "x.x.x.x.");
    AlertCountdown yellow;
    EXPECT_EQ(Pattern(yellow, LoadLevel::Yellow, 21), "x.........x.........x");
    AlertCountdown green;
    EXPECT_EQ(Pattern(green, LoadLevel::Green, 30), std::string(30, '.'));
}

TEST(BoardSignal, AfterGreenTheFirstAlertComesAtTheNextReload) {
    AlertCountdown countdown;
    EXPECT_EQ(Pattern(countdown, LoadLevel::Green, 3), "...");
    // A new countdown would give "x.x.x" for red; after green, two silent ticks come first.
    EXPECT_EQ(Pattern(countdown, LoadLevel::Red, 5), "..x.x");
}

TEST(BoardSignal, AMutedBoardKeepsCountingInSilence) {
    AlertCountdown countdown;
    // Unmuted red would sound on ticks 1, 3 and 5. Muting hides the first two, and the second call
    // covers ticks 4 to 6, so only tick 5 is heard.
    EXPECT_EQ(Pattern(countdown, LoadLevel::Red, 3, true), "...");
    // Unmuted in the middle: the next due alert sounds on time.
    EXPECT_EQ(Pattern(countdown, LoadLevel::Red, 3), ".x.");
}

} // namespace
} // namespace kovl
