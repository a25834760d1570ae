/*
 * Converts the per-mode sensor readings between page bytes and arrays, and parses a typed reading.
 * Decoding and encoding share the two offset functions, so the layout is defined in one place.
 */
#include "model/normalisation_block.h"

#include <charconv>
#include <limits>
#include <string>

#include "model/text_trim.h"

namespace kovl {
namespace {

// Each mode takes 16 bytes: four zero readings, then four nominal ones. Mode 1, sensor 2 has its
// zero at 16 + 4 = 20 and its nominal at 28.
constexpr std::size_t ZeroOffset(std::size_t mode, std::size_t sensor) {
    return 16 * mode + 2 * sensor;
}
constexpr std::size_t NominalOffset(std::size_t mode, std::size_t sensor) {
    return 16 * mode + 8 + 2 * sensor;
}
static_assert(NominalOffset(3, 3) + 2 == kNormalisationBlockSize);

} // namespace

NormalisationBlock DecodeNormalisationBlock(ConstBytes page0) {
    NormalisationBlock block{};
    for (std::size_t m = 0; m < block.size(); ++m)
        for (std::size_t s = 0; s < block[m].size(); ++s)
            block[m][s] = {ReadI16(page0, ZeroOffset(m, s)), ReadI16(page0, NominalOffset(m, s))};
    return block;
}

void EncodeNormalisationBlock(const NormalisationBlock& block, MutableBytes page0) {
    for (std::size_t m = 0; m < block.size(); ++m)
        for (std::size_t s = 0; s < block[m].size(); ++s) {
            WriteI16(page0, ZeroOffset(m, s), block[m][s].zero);
            WriteI16(page0, NominalOffset(m, s), block[m][s].nominal);
        }
}

std::array<std::int16_t, 4> DecodeCurrentReadings(ConstBytes page0) {
    std::array<std::int16_t, 4> readings{};
    for (std::size_t s = 0; s < readings.size(); ++s)
        readings[s] = ReadI16(page0, kCurrentReadingsOffset + 2 * s);
    return readings;
}

Outcome<std::int16_t> ParseNormalisationText(std::string_view text) {
    // Built before trimming, so the message quotes the text exactly as entered.
    const Failure rejected{FailureKind::InvalidInput,
                           "«" + std::string(text) +
                               "» не является целым числом от -32768 до 32767"};
    std::string_view digits = TrimBlanks(text);
    // from_chars accepts a minus but no plus, so one plus is removed. "+-5" keeps its plus and is
    // rejected.
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-')
        digits.remove_prefix(1);
    if (digits.empty())
        return rejected;
    // Parsing into int lets 40000 be read and then refused by the range test.
    int value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    if (error != std::errc{} || stop != end || value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max())
        return rejected;
    return static_cast<std::int16_t>(value);
}

} // namespace kovl
