#pragma once
// Load spectra (pages 9..13) and working-time spectra (pages 14..21): 132 values per page,
// value k for load step k in whole percent; index 0 is stored but carries no load step.

#include <array>
#include <cstddef>
#include <cstdint>

#include "model/recorder_image.h"

namespace kovl {

inline constexpr std::size_t kSpectrumSteps = 132;

using LoadSpectrumValues = std::array<std::uint32_t, kSpectrumSteps>; // cycles per step
using TimeSpectrumValues = std::array<float, kSpectrumSteps>;         // minutes per step

// which: 0 the crane, 1..4 the winches. Any other number reads as all zero.
LoadSpectrumValues LoadSpectrum(const RecorderImage& image, int which);
// mechanism 1..4 (pages 14..17). Any other number reads as all zero.
TimeSpectrumValues MechanismTimeSpectrum(const RecorderImage& image, int mechanism);
// winch 1..4 counted as a mechanism (pages 18..21). Any other number reads as all zero.
TimeSpectrumValues WinchTimeSpectrum(const RecorderImage& image, int winch);

// Writers for the sample generator and tests: each writes its own page only, and does nothing
// for a number out of range.
void SetLoadSpectrum(RecorderImage& image, int which, const LoadSpectrumValues& values);
void SetMechanismTimeSpectrum(RecorderImage& image, int mechanism,
                              const TimeSpectrumValues& values);
void SetWinchTimeSpectrum(RecorderImage& image, int winch, const TimeSpectrumValues& values);

} // namespace kovl
