#include "protocol/crc8.h"

#include <array>

namespace kovl {

namespace {

// One table lookup per byte instead of eight shifts: the simulator checksums every page it
// serves.
constexpr std::array<std::uint8_t, 256> MakeCrc8Table() {
    std::array<std::uint8_t, 256> table{};
    for (int value = 0; value < 256; ++value) {
        auto crc = static_cast<std::uint8_t>(value);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint8_t>((crc & 0x80) ? (crc << 1) ^ 0x31 : crc << 1);
        table[static_cast<std::size_t>(value)] = crc;
    }
    return table;
}

constexpr std::array<std::uint8_t, 256> kCrc8Table = MakeCrc8Table();

} // namespace

std::uint8_t Crc8(const std::uint8_t* bytes, std::size_t count) {
    std::uint8_t crc = 0xFF;
    for (std::size_t i = 0; i < count; ++i)
        crc = kCrc8Table[static_cast<std::uint8_t>(crc ^ bytes[i])];
    return crc;
}

std::uint8_t Crc8(ConstBytes bytes) {
    return Crc8(bytes.data(), bytes.size());
}

} // namespace kovl
