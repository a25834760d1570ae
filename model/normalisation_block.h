#pragma once
// The normalisation block: page 0 bytes 0..63, per mode and sensor the converter reading at
// zero load ("Qo") and at nominal load ("Qном"); bytes 64..71 hold the current readings.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/bytes.h"
#include "model/outcome.h"

namespace kovl {

inline constexpr std::size_t kNormalisationBlockSize = 64;
inline constexpr std::size_t kCurrentReadingsOffset = 64;

struct NormalisationPair {
    std::int16_t zero = 0;
    std::int16_t nominal = 0;

    bool operator==(const NormalisationPair&) const = default;
};

// Indexed [mode][sensor], both from 0.
using NormalisationBlock = std::array<std::array<NormalisationPair, 4>, 4>;

NormalisationBlock DecodeNormalisationBlock(ConstBytes page0);

// Writes bytes 0..63 only; clearing the rest of page 0 is the caller's separate step.
void EncodeNormalisationBlock(const NormalisationBlock& block, MutableBytes page0);

// "Qтек" of sensors 1..4 (bytes 64..71); they belong to no mode.
std::array<std::int16_t, 4> DecodeCurrentReadings(ConstBytes page0);

// "Qном-Qо", in int so that extreme readings cannot overflow.
inline int Span(const NormalisationPair& pair) {
    return int{pair.nominal} - int{pair.zero};
}

// The list editor's integer conversion of a "Qo" or "Qном" cell. Surrounding blanks are
// allowed; anything else that is not a whole number in -32768..32767 is rejected.
Outcome<std::int16_t> ParseNormalisationText(std::string_view text);

} // namespace kovl
