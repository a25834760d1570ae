#pragma once
// CRC-8 of the device protocol: polynomial 0x31, initial 0xFF, MSB first, no reflection, no XOR.

#include <cstddef>
#include <cstdint>

#include "model/bytes.h"

namespace kovl {

std::uint8_t Crc8(const std::uint8_t* bytes, std::size_t count);
std::uint8_t Crc8(ConstBytes bytes);

} // namespace kovl
