/*
 * Checks how the switches of the sensor boards become connections. Setting switches stores the
 * board's address index and flags and marks entries of the connection table counted from the
 * board's own number. The simulator later discards those marks and rebuilds the table from the
 * stored boards and their power, where the address alone picks the entry. Binding puts the boards
 * back to one sensor each.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "simulator/ptk_boards.h"

namespace kovl {
namespace {

using Table = std::array<std::uint8_t, kConnectionEntryCount>;

struct IndexCase {
    PtkSwitches switches;
    std::uint8_t index;
};

TEST(PtkBoards, AddressIndexIgnoresSummingOnceTheSecondChannelIsOn) {
    // a0 counts 1, a1 counts 2 and summing 4. With the second channel on, summing drops out: all
    // four switches give 3, not 7.
    const std::vector<IndexCase> cases = {
        {{false, false, false, false}, 0}, {{true, false, false, false}, 1},
        {{false, true, false, false}, 2},  {{true, true, false, false}, 3},
        {{false, false, true, false}, 4},  {{true, true, true, false}, 7},
        {{true, true, true, true}, 3},     {{false, true, false, true}, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PtkAddressIndex(c.switches), c.index)
            << c.switches.a0 << c.switches.a1 << c.switches.summing << c.switches.secondChannel;
}

struct MarkCase {
    const char* name;
    std::size_t board;
    PtkSwitches switches;
    Table marked;
};

TEST(PtkBoards, SwitchesMarkTheEntriesTheBoardDrives) {
    // The first entry marked is the 0-based board number plus the address index, and the second
    // channel adds the one after it. An entry past the table's eight is skipped without touching a
    // neighbour.
    const std::vector<MarkCase> cases = {
        {"board 1, address 0", 0, {}, {1, 0, 0, 0, 0, 0, 0, 0}},
        {"board 2, address 1: entry board + index",
         1,
         {true, false, false, false},
         {0, 0, 1, 0, 0, 0, 0, 0}},
        {"second channel marks the next entry too",
         1,
         {true, false, false, true},
         {0, 0, 1, 1, 0, 0, 0, 0}},
        {"board 3, index 3 + 4 = 7: entry 9 does not exist",
         2,
         {true, true, true, false},
         {0, 0, 0, 0, 0, 0, 0, 0}},
        {"board 4, index 3 with M: entries 6 and 7",
         3,
         {true, true, false, true},
         {0, 0, 0, 0, 0, 0, 1, 1}},
        {"board 4, index 4 with N: entry 7 only",
         3,
         {false, false, true, false},
         {0, 0, 0, 0, 0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        PtkSetup setup;
        ApplyBoardSwitches(setup, c.board, c.switches);
        EXPECT_EQ(setup.connection, c.marked) << c.name;
        EXPECT_EQ(setup.boards[c.board].addressIndex, PtkAddressIndex(c.switches)) << c.name;
    }
}

TEST(PtkBoards, AReopenedBoardShowsTheSwitchesAsStored) {
    PtkSetup setup;
    // The last setting has summing and the second channel on together. Its index is 2, with no
    // trace of summing, so that switch can come back only if it is stored apart from the index.
    const std::vector<PtkSwitches> settings = {
        {true, false, true, false}, {true, true, false, true}, {false, true, true, true}};
    for (const auto& switches : settings) {
        ApplyBoardSwitches(setup, 2, switches);
        EXPECT_EQ(SwitchesOfBoard(setup.boards[2]), switches);
    }
    const PtkSetup before = setup;
    ApplyBoardSwitches(setup, 4, {true, true, true, true}); // no such board
    // The whole setup is compared, so an out-of-range board may change neither the table nor any
    // board.
    EXPECT_EQ(setup, before);
}

struct RebuildCase {
    const char* name;
    std::array<PtkBoard, kPtkBoardCount> boards;
    std::array<bool, kPtkBoardCount> power;
    Table expected;
};

TEST(PtkBoards, TheSimulatorRebuildsTheTableFromPoweredBoards) {
    const PtkBoard own0{0, false, false}, own1{1, false, false}, own2{2, false, false},
        own3{3, false, false};
    // Here the address is the entry itself, whichever board carries it. Addresses 0 to 3 connect a
    // sensor, and the second channel connects the next entry as well, but only without summing.
    const std::vector<RebuildCase> cases = {
        {"each board on its own sensor",
         {own0, own1, own2, own3},
         {true, true, true, true},
         {1, 1, 1, 1, 0, 0, 0, 0}},
        {"an unpowered board connects nothing",
         {own0, own1, own2, own3},
         {true, false, true, false},
         {1, 0, 1, 0, 0, 0, 0, 0}},
        {"second channel without summing",
         {PtkBoard{1, false, true}, own0, own0, own0},
         {true, false, false, false},
         {0, 1, 1, 0, 0, 0, 0, 0}},
        {"second channel with summing: one entry",
         {PtkBoard{1, true, true}, own0, own0, own0},
         {true, false, false, false},
         {0, 1, 0, 0, 0, 0, 0, 0}},
        {"address 4 and above connect nothing",
         {PtkBoard{4, true, false}, PtkBoard{7, true, false}, own0, own0},
         {true, true, false, false},
         {0, 0, 0, 0, 0, 0, 0, 0}},
        {"address 3 with the second channel reaches entry 4",
         {PtkBoard{3, false, true}, own0, own0, own0},
         {true, false, false, false},
         {0, 0, 0, 1, 1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        PtkSetup setup;
        setup.boards = c.boards;
        setup.power = c.power;
        // Starting from a full table shows that entries are cleared as well as set.
        setup.connection.fill(1); // whatever the dialog marked is cleared first
        RebuildConnectionTable(setup);
        EXPECT_EQ(setup.connection, c.expected) << c.name;
    }
}

TEST(PtkBoards, BindingPutsEachSensorOnItsOwnPoweredBoard) {
    PtkSetup setup;
    // An unusual setting on the first board, which the binding has to overwrite.
    setup.boards[0] = {6, true, false};
    BindSensorsToOwnBoards(setup, {true, false, true, true});
    for (std::size_t b = 0; b < kPtkBoardCount; ++b)
        EXPECT_EQ(setup.boards[b], (PtkBoard{static_cast<std::uint8_t>(b), false, false}));
    EXPECT_EQ(setup.power, (std::array<bool, 4>{true, false, true, true}));
}

} // namespace
} // namespace kovl
