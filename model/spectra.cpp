/*
 * Reads and writes the spectra, each of which is a page of consecutive four-byte values. Every
 * accessor first maps its number to a page through SpectrumPage, which gives no page for a number
 * out of range; readers then return zeros and writers leave the image alone. Load spectra hold
 * unsigned integers and are handled directly, while the two kinds of time spectra hold floats and
 * share ReadTimes and WriteTimes.
 */
#include "model/spectra.h"

#include <optional>

namespace kovl {
namespace {

static_assert(kSpectrumSteps * 4 == kPageSize, "a spectrum fills its page exactly");

// The winches follow the four mechanism pages, so their group starts at 14 + 4 = 18.
constexpr std::size_t kFirstWinchTimeSpectrumPage = kFirstTimeSpectrumPage + 4;

// Page holding spectrum n of a group numbered lowest..highest whose first page is `first`.
std::optional<std::size_t> SpectrumPage(std::size_t first, int lowest, int highest, int n) {
    // The range is checked before the subtraction, so a negative difference is never cast to a
    // huge page number. Winch 3 in the group 1..4 starting at page 18 gives 18 + 2 = 20.
    if (n < lowest || n > highest)
        return std::nullopt;
    return first + static_cast<std::size_t>(n - lowest);
}

TimeSpectrumValues ReadTimes(const RecorderImage& image, std::optional<std::size_t> page) {
    TimeSpectrumValues out{};
    if (!page)
        return out;
    const ConstBytes bytes = image.page(*page);
    // Value k sits at byte 4 * k, so the last one, k = 131, takes bytes 524 to 527.
    for (std::size_t k = 0; k < kSpectrumSteps; ++k)
        out[k] = ReadF32(bytes, 4 * k);
    return out;
}

void WriteTimes(RecorderImage& image, std::optional<std::size_t> page,
                const TimeSpectrumValues& values) {
    if (!page)
        return;
    const MutableBytes bytes = image.page(*page);
    for (std::size_t k = 0; k < kSpectrumSteps; ++k)
        WriteF32(bytes, 4 * k, values[k]);
}

} // namespace

LoadSpectrumValues LoadSpectrum(const RecorderImage& image, int which) {
    LoadSpectrumValues out{};
    // This group counts from 0, unlike the time spectra: number 2 is page 9 + 2 = 11.
    const auto page = SpectrumPage(kFirstLoadSpectrumPage, 0, 4, which);
    if (!page)
        return out;
    const ConstBytes bytes = image.page(*page);
    for (std::size_t k = 0; k < kSpectrumSteps; ++k)
        out[k] = ReadU32(bytes, 4 * k);
    return out;
}

TimeSpectrumValues MechanismTimeSpectrum(const RecorderImage& image, int mechanism) {
    return ReadTimes(image, SpectrumPage(kFirstTimeSpectrumPage, 1, 4, mechanism));
}

TimeSpectrumValues WinchTimeSpectrum(const RecorderImage& image, int winch) {
    return ReadTimes(image, SpectrumPage(kFirstWinchTimeSpectrumPage, 1, 4, winch));
}

void SetLoadSpectrum(RecorderImage& image, int which, const LoadSpectrumValues& values) {
    const auto page = SpectrumPage(kFirstLoadSpectrumPage, 0, 4, which);
    if (!page)
        return;
    const MutableBytes bytes = image.page(*page);
    for (std::size_t k = 0; k < kSpectrumSteps; ++k)
        WriteU32(bytes, 4 * k, values[k]);
}

void SetMechanismTimeSpectrum(RecorderImage& image, int mechanism,
                              const TimeSpectrumValues& values) {
    WriteTimes(image, SpectrumPage(kFirstTimeSpectrumPage, 1, 4, mechanism), values);
}

void SetWinchTimeSpectrum(RecorderImage& image, int winch, const TimeSpectrumValues& values) {
    WriteTimes(image, SpectrumPage(kFirstWinchTimeSpectrumPage, 1, 4, winch), values);
}

} // namespace kovl
