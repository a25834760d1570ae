#pragma once
// Small writers shared by the settings applies: each changes only the bits its control owns.

#include <cstddef>
#include <cstdint>

#include "model/bytes.h"
#include "model/options_block.h"

namespace kovl {

// A switch-and-speed byte: bits 0..5 rebuilt from the setting, bits 6 and 7 kept.
inline void WriteSpeedByte(MutableBytes page, std::size_t offset, SpeedSetting setting) {
    constexpr std::uint8_t kUnowned = 0xC0;
    WriteU8(page, offset,
            static_cast<std::uint8_t>((ReadU8(page, offset) & kUnowned) | EncodeSpeed(setting)));
}

// A list byte: the selection when it is one of `count` items, else the stored byte stays.
inline void WriteListByte(MutableBytes page, std::size_t offset, int selection, std::size_t count) {
    if (selection >= 0 && selection < static_cast<int>(count))
        WriteU8(page, offset, static_cast<std::uint8_t>(selection));
}

} // namespace kovl
