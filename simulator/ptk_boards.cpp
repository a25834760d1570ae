/*
 * Turns board switches into address indexes and marks the connection entries the boards drive. A
 * click only adds marks, so those of an earlier setting stay until RebuildConnectionTable clears
 * the table and derives it from the powered boards.
 */
#include "simulator/ptk_boards.h"

namespace kovl {

namespace {
void Mark(PtkSetup& setup, std::size_t entry) {
    if (entry < setup.connection.size())
        setup.connection[entry] = 1;
}
} // namespace

std::uint8_t PtkAddressIndex(const PtkSwitches& switches) {
    // A1 and N on with M off give 2 + 4 = 6; with M on as well the index is 2.
    int index = (switches.a0 ? 1 : 0) + (switches.a1 ? 2 : 0);
    if (!switches.secondChannel && switches.summing)
        index += 4;
    return static_cast<std::uint8_t>(index);
}

PtkSwitches SwitchesOfBoard(const PtkBoard& board) {
    return {(board.addressIndex & 1U) != 0, (board.addressIndex & 2U) != 0, board.summing,
            board.secondChannel};
}

void ApplyBoardSwitches(PtkSetup& setup, std::size_t board, const PtkSwitches& switches) {
    if (board >= setup.boards.size())
        return;
    const std::uint8_t index = PtkAddressIndex(switches);
    // Counted from the board's own number: board 2 with index 1 marks entry 3, and entry 4 too
    // when M is on.
    Mark(setup, board + index);
    if (switches.secondChannel)
        Mark(setup, board + index + 1);
    setup.boards[board] = {index, switches.summing, switches.secondChannel};
}

void RebuildConnectionTable(PtkSetup& setup) {
    setup.connection.fill(0);
    for (std::size_t b = 0; b < setup.boards.size(); ++b) {
        if (!setup.power[b])
            continue;
        const PtkBoard& board = setup.boards[b];
        // Indexes from 4 up, which PtkAddressIndex gives for N without M, connect nothing.
        if (board.addressIndex > 3)
            continue;
        Mark(setup, board.addressIndex);
        if (board.secondChannel && !board.summing)
            Mark(setup, board.addressIndex + 1U);
    }
}

void BindSensorsToOwnBoards(PtkSetup& setup, const std::array<bool, kPtkBoardCount>& channelInUse) {
    for (std::size_t b = 0; b < setup.boards.size(); ++b) {
        setup.boards[b] = {static_cast<std::uint8_t>(b), false, false};
        setup.power[b] = channelInUse[b];
    }
}

} // namespace kovl
