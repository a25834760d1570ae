#include "protocol/crc8.h"

#include <array>

namespace kovl {

namespace {

constexpr std::uint8_t kPolynomial = 0x31;

// The register after shifting one byte through it; a table keeps the page CRCs of a whole-image
// transfer off the profile (the bit loop cost about 24 ns a byte).
constexpr std::array<std::uint8_t, 256> MakeTable() {
    std::array<std::uint8_t, 256> table{};
    for (unsigned value = 0; value < table.size(); ++value) {
        auto crc = static_cast<std::uint8_t>(value);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint8_t>((crc & 0x80) ? (crc << 1) ^ kPolynomial : crc << 1);
        table[value] = crc;
    }
    return table;
}

constexpr auto kTable = MakeTable();

} // namespace

std::uint8_t Crc8(const std::uint8_t* bytes, std::size_t count) {
    std::uint8_t crc = 0xFF;
    for (std::size_t i = 0; i < count; ++i)
        crc = kTable[crc ^ bytes[i]];
    return crc;
}

std::uint8_t Crc8(ConstBytes bytes) {
    return Crc8(bytes.data(), bytes.size());
}

} // namespace kovl
