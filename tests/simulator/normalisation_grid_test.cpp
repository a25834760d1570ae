/*
 * Checks the grid that shows a mode's normalisation points, one row per sensor, with the first
 * point, the second point and the span between them. Points are encoded into the image, simulation
 * is switched on for a mode, and a grid cell is then turned into a track bar position.
 */
#include <gtest/gtest.h>

#include "simulator/normalisation_grid.h"
#include "tests/simulator/simulator_fixture.h"

namespace kovl::test {
namespace {

TEST(NormalisationGrid, ShowsThePointsOfTheCurrentModeAndMovesTrackBars) {
    auto image = MakeImage(TwoWinchMode(), 1);
    NormalisationBlock block = DecodeNormalisationBlock(image->page(0));
    block[1][2] = {12000, 11000}; // mode 2, sensor 3: a falling span
    block[0][2] = {1, 2};         // another mode: not shown
    EncodeNormalisationBlock(block, image->page(0));
    DeviceSimulator simulator(*image);
    simulator.setCurrentMode(1);
    simulator.SwitchSimulation(true);
    const auto grid = NormalisationGrid(simulator.model());
    EXPECT_EQ(grid[0], (NormalisationGridRow{kZeroPoint, kNominalPoint, 15000}));
    // The span keeps its sign: 11000 - 12000 is -1000.
    EXPECT_EQ(grid[2], (NormalisationGridRow{12000, 11000, -1000}));

    EXPECT_EQ(GridCellTrackBarPosition(simulator.model(), 2, 1), 11000);
    EXPECT_EQ(GridCellTrackBarPosition(simulator.model(), 2, 0), 12000);
    // The span column holds a difference, not a reading, and there is no fifth sensor, so both
    // cells give no position.
    EXPECT_FALSE(GridCellTrackBarPosition(simulator.model(), 2, 2));
    EXPECT_FALSE(GridCellTrackBarPosition(simulator.model(), 4, 0));
    SetTrackBarPosition(simulator.model(), 2, *GridCellTrackBarPosition(simulator.model(), 2, 1));
    EXPECT_EQ(simulator.model().sensors[2].bar.position, 11000);
}

} // namespace
} // namespace kovl::test
