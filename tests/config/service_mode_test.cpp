// The sensor normalisation service mode: sensors in use and the choice of the next one, the
// recalculated nominal point, the relay byte and the tonnes shown for a sensor.
#include <gtest/gtest.h>

#include "config/service_mode.h"

namespace kovl {
namespace {

TEST(ServiceMode, SensorsInUseHaveACapacityAboveZero) {
    ModeRecord mode;
    mode.channelCapacities = {5.0f, 0.0f, 2.5f, -1.0f};
    EXPECT_EQ(ServiceSensorsInUse(mode), (SensorsInUse{true, false, true, false}));
    EXPECT_EQ(ServiceSensorTonnes(mode, 2), 2);
    mode.channelCapacities[0] = 12.9f;
    EXPECT_EQ(ServiceSensorTonnes(mode, 0), 12);
    EXPECT_EQ(ServiceSensorTonnes(mode, 7), 0);
}

TEST(ServiceMode, TheNextSensorSkipsThoseNotInUseAndNeverLoops) {
    const SensorsInUse twoNotInUse{true, false, true, true};
    EXPECT_EQ(ServiceSensorFrom(0, true, twoNotInUse), 2);  // sensor 1 -> sensor 3
    EXPECT_EQ(ServiceSensorFrom(3, true, twoNotInUse), 0);  // after sensor 4 sensor 1
    EXPECT_EQ(ServiceSensorFrom(1, false, twoNotInUse), 2); // a sensor not in use moves on
    EXPECT_EQ(ServiceSensorFrom(2, false, twoNotInUse), 2);
    const SensorsInUse onlyOne{false, false, false, true};
    EXPECT_EQ(ServiceSensorFrom(3, true, onlyOne), 3);
    EXPECT_EQ(ServiceSensorFrom(0, false, SensorsInUse{}), std::nullopt);
    EXPECT_EQ(ServiceSensorFrom(0, true, SensorsInUse{}), std::nullopt);
}

TEST(ServiceMode, TheNominalPointFollowsTheRatioOfTheLoads) {
    EXPECT_EQ(ServiceNominalPoint(10000, 20000, 10.0, 8.0).value(), 22500);
    EXPECT_EQ(ServiceNominalPoint(10000, 20000, 10.0, 10.0).value(), 20000);
    // Truncated toward zero: 10000 + 10000 x 1/3 = 13333.33..
    EXPECT_EQ(ServiceNominalPoint(10000, 20000, 1.0, 3.0).value(), 13333);
    EXPECT_EQ(ServiceNominalPoint(-10000, -20000, 1.0, 3.0).value(), -13333);
    const auto noLoad = ServiceNominalPoint(10000, 20000, 10.0, 0.0);
    ASSERT_FALSE(noLoad);
    EXPECT_EQ(noLoad.message(), kServiceNoRealLoadMessage);
    // A point the block cannot hold is refused, not wrapped round.
    EXPECT_FALSE(ServiceNominalPoint(10000, 30000, 2.0, 1.0));
}

// The ratio of the loads overflows: with the zero equal to the nominal point the product is no
// number, and converting that to a point is undefined.
TEST(ServiceMode, ALoadRatioBeyondAnyNumberIsRefused) {
    const struct {
        int zero, nominal;
        double nominalLoad, realLoad;
    } cases[] = {
        {5000, 5000, 10.0, 1e-320}, // 0 x infinity
        {5000, 5000, 1e308, 1e-10},
        {5000, 6000, 1e308, 1e-10}, // an infinite point
    };
    for (const auto& c : cases) {
        const auto point = ServiceNominalPoint(c.zero, c.nominal, c.nominalLoad, c.realLoad);
        ASSERT_FALSE(point) << c.zero << " " << c.nominal << " " << c.realLoad;
        EXPECT_EQ(point.message(), kServiceLoadRatioMessage);
    }
    // An equal zero and nominal with an ordinary ratio stays where it is.
    EXPECT_EQ(ServiceNominalPoint(5000, 5000, 10.0, 8.0).value(), 5000);
}

TEST(ServiceMode, RelayBoxesAreTheBitsOfTheRelayByte) {
    RelayBoxes eighth{};
    eighth[7] = true;
    EXPECT_EQ(ServiceRelayByte(eighth), 0x80);
    EXPECT_EQ(ServiceRelayByte(RelayBoxes{true, false, true}), 0x05);
    EXPECT_EQ(ServiceRelayBoxes(0x81),
              (RelayBoxes{true, false, false, false, false, false, false, true}));
    EXPECT_EQ(ServiceRelayByte(ServiceRelayBoxes(0x5A)), 0x5A);
}

} // namespace
} // namespace kovl
