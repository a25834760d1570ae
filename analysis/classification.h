#pragma once
// Classification of the crane and of its winches and mechanisms (ISO 4301-1 style): load
// classes, classes of utilisation and groups from the load and time spectra of the image.
//
// Rows: 0 the crane; 1..4 winches 1..4 (load spectra, pages 9..13); 5..8 mechanisms 1..4 (time
// spectra, pages 14..17); 9..12 winches 1..4 counted as mechanisms (pages 18..21). Switch-on
// rates: 0..3 mechanisms 1..4, 4..7 winches 1..4 counted as mechanisms.

#include <array>
#include <cstdint>

#include "analysis/results.h"
#include "model/Structu.h"
#include "model/outcome.h"
#include "model/recorder_image.h"

namespace kovl {

inline constexpr const char* kClassificationFailureMessage =
    "Ошибка при обработке данных!\nПроверьте введенные значения.";

inline constexpr int kFirstLoadStep = 1;
inline constexpr int kLastLoadStep = 131;

// Class limits of the standard.
inline constexpr std::array<double, 4> kLoadClassLimits = {0.125, 0.25, 0.5, 1.0};
inline constexpr std::array<std::int64_t, 9> kCraneUtilisationLimits = {
    16000, 32000, 63000, 125000, 250000, 500000, 1000000, 2000000, 4000000};
// The eleventh entry is no limit: it is the multiplier of class 10 for the characteristic number.
inline constexpr std::array<std::int64_t, 11> kMechanismUtilisationLimits = {
    200, 400, 800, 1600, 3200, 6300, 12500, 25000, 50000, 100000, 0};
inline constexpr double kDaysPerYear = 365.25;

// w(k) = k^3 x 10^-6 from the integer k^3, rounded to single precision; 0 outside 0..131.
float LoadStepWeight(int k);

// Smallest j with coefficient < Q[j] gives class j + 1, else 4 (a limit itself falls into the
// next class). A NaN coefficient compares false everywhere and gives 4.
int LoadClass(float coefficient);
// Smallest j (0..8) with cycles < U[j], else 9.
int CraneUtilisationClass(std::int64_t expectedCycles);
// Smallest j (0..9) with hours < T[j], else 10.
int MechanismUtilisationClass(std::int64_t expectedHours);
// 8 when the utilisation class is 9 (crane) or 9 and above (mechanisms); otherwise
// load class + utilisation class - 2, limited to 1..8.
int CraneGroup(int loadClass, int utilisationClass);
int MechanismGroup(int loadClass, int utilisationClass);

// Truncation toward zero into a whole number, saturating: C++ leaves the conversion of a NaN or
// of a value beyond the target's range undefined, so NaN gives 0 and values beyond the range
// give its nearest end. Inside the range this is the plain truncation of the rule.
std::int64_t TruncateToWhole(double value);

// Classify (image, start of period) -> the 13 result rows and the 8 switch-on rates.
//
// The common quantities come first: D = end - start in days, where the end is the date of
// reading (service page offset 0) as a date-time (0 if its timestamp is invalid), and
// L = service-life byte (page 6 offset 342, signed) x 365.25. Then the switch-on rates, then
// rows 0..12 in order; each row is written into `rows` as soon as it is complete.
//
// A date of reading that passes the timestamp check but names a day that does not exist (31.04)
// is the one failure: it is met while D is formed, before anything else, so `rows` and `rates`
// keep their previous values and the result carries kClassificationFailureMessage.
Status Classify(const RecorderImage& image, DateTime startOfPeriod,
                std::array<ClassificationRow, kClassificationRowCount>& rows,
                std::array<SwitchOnRate, 8>& rates);

} // namespace kovl
