#pragma once
// Combining the current image with the file of the previous inspection, so that the statistics
// cover only the reporting period between the two readings.

#include <cstdint>
#include <filesystem>

#include "model/Structu.h"
#include "model/outcome.h"
#include "model/recorder_image.h"

namespace kovl {

inline constexpr const char* kWrongPreviousFileMessage =
    "Выбран неправильный файл данных регистратора параметров!\n"
    "Укажите файл, содержащий результаты предыдущей проверки.";

// Checks that `previous` is an earlier reading of the same recorder (data version, identical
// page 6, strictly earlier date of reading) and then subtracts it from `current` in place.
// Returns the start of the period: the previous date of reading (0 when invalid).
// On failure `current` is unchanged; whether the data counts as valid is the caller's decision.
Outcome<DateTime> CombineWithPrevious(RecorderImage& current, const RecorderImage& previous,
                                      bool skipVersionCheck);

// The same with the previous image read from a data file; a file that is not exactly one image
// is refused as LoadDataFile refuses it.
Outcome<DateTime> CombineWithPreviousFile(RecorderImage& current,
                                          const std::filesystem::path& previousPath,
                                          bool skipVersionCheck);

// Whole number of a time-spectrum value, truncated toward zero. NaN gives 0 and values beyond
// the 64-bit range saturate, so an odd value in the image cannot make the conversion undefined.
std::int64_t TruncateToWhole(float value);

} // namespace kovl
