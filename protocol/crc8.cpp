#include "protocol/crc8.h"

namespace kovl {

std::uint8_t Crc8(const std::uint8_t* bytes, std::size_t count) {
    std::uint8_t crc = 0xFF;
    for (std::size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint8_t>((crc & 0x80) ? (crc << 1) ^ 0x31 : crc << 1);
    }
    return crc;
}

std::uint8_t Crc8(ConstBytes bytes) {
    return Crc8(bytes.data(), bytes.size());
}

} // namespace kovl
