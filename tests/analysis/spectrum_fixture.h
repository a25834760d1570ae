/*
 * Changes one step of a spectrum in an image: each helper reads the whole spectrum, replaces one
 * value and writes all of it back, so the other steps keep their values.
 */
#pragma once
// Setting one step of a spectrum in a test image.

#include <cstddef>
#include <cstdint>

#include "model/recorder_image.h"
#include "model/spectra.h"

namespace kovl::test {

inline void SetLoadStep(RecorderImage& image, int which, std::size_t step, std::uint32_t count) {
    LoadSpectrumValues values = LoadSpectrum(image, which);
    // The step must lie inside the spectrum, as it is used as an index directly.
    values[step] = count;
    SetLoadSpectrum(image, which, values);
}

inline void SetMechanismStep(RecorderImage& image, int mechanism, std::size_t step, float minutes) {
    TimeSpectrumValues values = MechanismTimeSpectrum(image, mechanism);
    values[step] = minutes;
    SetMechanismTimeSpectrum(image, mechanism, values);
}

inline void SetWinchStep(RecorderImage& image, int winch, std::size_t step, float minutes) {
    TimeSpectrumValues values = WinchTimeSpectrum(image, winch);
    values[step] = minutes;
    SetWinchTimeSpectrum(image, winch, values);
}

} // namespace kovl::test
