#pragma once
// The four PTK sensor transmitter boards the simulator imitates: one record per board (address
// index, summing switch N, second-channel switch M), the power switch of each board, and the
// eight-entry channel-connection table that says which sensor inputs of the limiter are wired.
// Held in memory only; nothing of it reaches the image.

#include <array>
#include <cstddef>
#include <cstdint>

namespace kovl {

inline constexpr std::size_t kPtkBoardCount = 4;
inline constexpr std::size_t kConnectionEntryCount = 8;

struct PtkBoard {
    std::uint8_t addressIndex = 0; // A0 + 2 * A1, plus 4 when N is on and M is off (0..7)
    bool summing = false; // N "Переключатель режима суммирование двух каналов"
    bool secondChannel = false; // M "Переключатель включения второго канала"

    bool operator==(const PtkBoard&) const = default;
};

// The switches as the board picture shows them.
struct PtkSwitches {
    bool a0 = false;
    bool a1 = false;
    bool summing = false;       // N
    bool secondChannel = false; // M

    bool operator==(const PtkSwitches&) const = default;
};

struct PtkSetup {
    std::array<PtkBoard, kPtkBoardCount> boards{};
    std::array<bool, kPtkBoardCount> power{}; // CheckD1..CheckD4 "ВКЛ/ВЫКЛ"
    std::array<std::uint8_t, kConnectionEntryCount> connection{};

    bool operator==(const PtkSetup&) const = default;
};

// M on makes the index ignore N.
std::uint8_t PtkAddressIndex(const PtkSwitches& switches);
// A0 and A1 from bits 0 and 1 of the stored index.
PtkSwitches SwitchesOfBoard(const PtkBoard& board);

// A switch of board `board` (0..3) was clicked: the entries the board now drives are marked
// (entries from 8 on do not exist and are skipped) and the record is stored. A board number
// outside 0..3 changes nothing.
void ApplyBoardSwitches(PtkSetup& setup, std::size_t board, const PtkSwitches& switches);

// The simulator's own rebuild, every sensor tick: a powered board with an address index of 0..3
// connects that entry, and the next one too when its second channel is on without summing.
void RebuildConnectionTable(PtkSetup& setup);

// Each sensor bound to its own board, powered exactly where the channel is in use.
void BindSensorsToOwnBoards(PtkSetup& setup, const std::array<bool, kPtkBoardCount>& channelInUse);

} // namespace kovl
