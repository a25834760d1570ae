/*
 * Reduces the load and time spectra of a recorder image to classification rows and works out the
 * switch-on rates. Classify forms the length of the period and the service life once, then passes
 * each spectrum to one of two row builders, one for cycle counts and one for minutes. Both
 * builders take a weighted mean as the coefficient, project the use seen in the period onto the
 * service life, and look up load class, utilisation class and group through the small public
 * functions. Nothing is kept between calls, and the weight table is a compile-time constant.
 */
#include "analysis/classification.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/identification_page.h"
#include "model/service_page.h"
#include "model/spectra.h"
#include "model/statistics_header.h"

namespace kovl {
namespace {

// 1/60 and 1/24 as the rule writes them: factors, not divisions.
constexpr double kPerMinute = 1.0 / 60.0;
constexpr double kPerHour = 1.0 / 24.0;

// The cube stays an integer until the scaling, so it adds no rounding of its own. Step 50 weighs
// 0.125 and step 100 weighs 1; step 131 weighs about 2.248, so a coefficient can exceed 1.
constexpr std::array<float, kSpectrumSteps> MakeWeights() {
    std::array<float, kSpectrumSteps> weights{};
    for (int k = 0; k < static_cast<int>(kSpectrumSteps); ++k) {
        const std::int64_t cube = std::int64_t{k} * k * k;
        weights[static_cast<std::size_t>(k)] = static_cast<float>(static_cast<double>(cube) * 1e-6);
    }
    return weights;
}
constexpr std::array<float, kSpectrumSteps> kWeights = MakeWeights();

// A single-precision running sum: the term is formed in double and the sum rounded to single
// precision after every addition, as a float accumulator does.
float AddSingle(float sum, double term) {
    return static_cast<float>(static_cast<double>(sum) + term);
}

// The coefficient is the mean weight per cycle. Ten cycles at step 50 and ten at step 100 give s =
// 1.25 + 10 = 11.25 over 20 cycles, so 0.5625 and load class 4. The characteristic number is the
// sum s itself.
ClassificationRow CraneOrWinchRow(const LoadSpectrumValues& n, float totalLoad, float time,
                                  double days, double lifeDays) {
    std::uint32_t cycles = 0; // 32-bit sum, modulo 2^32 like the recorder's counters
    float s = 0.0f;
    for (int k = kFirstLoadStep; k <= kLastLoadStep; ++k) {
        const auto step = static_cast<std::size_t>(k);
        cycles += n[step];
        s = AddSingle(s, static_cast<double>(n[step]) * static_cast<double>(kWeights[step]));
    }
    ClassificationRow row;
    row.characteristic = s;
    row.cycles = cycles;
    row.totalLoad = totalLoad;
    row.time = time;
    row.coefficient = cycles != 0
                          ? static_cast<float>(static_cast<double>(s) / static_cast<double>(cycles))
                          : 0.0f;
    row.loadClass = LoadClass(row.coefficient);
    // Cycles per day are cut to a whole number before they are multiplied by the life. 1000 cycles
    // in 300 days give 3 per day, and over 10 years (3652.5 days) 10957 expected cycles, class 0.
    // Fewer than one cycle per day counts as no use.
    const std::int64_t perDay = days != 0 ? TruncateToWhole(static_cast<double>(cycles) / days) : 0;
    const std::int64_t expected = TruncateToWhole(static_cast<double>(perDay) * lifeDays);
    row.utilisationClass = CraneUtilisationClass(expected);
    row.group = CraneGroup(row.loadClass, row.utilisationClass);
    return row;
}

// Needs two passes, because the share of each step is its time divided by the total b. An empty
// spectrum skips the second pass, which leaves the coefficient at 0 and the load class at 1.
ClassificationRow MechanismRow(const TimeSpectrumValues& t, double days, double lifeDays) {
    float b = 0.0f;
    for (int k = kFirstLoadStep; k <= kLastLoadStep; ++k)
        b = AddSingle(b, static_cast<double>(t[static_cast<std::size_t>(k)]));
    float km = 0.0f;
    if (b != 0.0f) {
        for (int k = kFirstLoadStep; k <= kLastLoadStep; ++k) {
            const auto step = static_cast<std::size_t>(k);
            km = AddSingle(km, static_cast<double>(t[step]) / static_cast<double>(b) *
                                   static_cast<double>(kWeights[step]));
        }
    }
    ClassificationRow row;
    row.coefficient = km;
    row.loadClass = LoadClass(km);
    row.time = static_cast<float>(static_cast<double>(b) * kPerMinute); // hours
    std::int64_t expected = 0;
    if (days != 0 && lifeDays != 0) {
        // H has already been divided by 60; the second 1/60 is part of the rule.
        expected = TruncateToWhole((static_cast<double>(row.time) * kPerMinute * kPerHour / days) *
                                   lifeDays);
    }
    row.utilisationClass = MechanismUtilisationClass(expected);
    // The multiplier is the upper limit of the class found: a coefficient of 0.2 in class 3 gives
    // 0.2 x 1600 = 320.
    row.characteristic = static_cast<float>(
        static_cast<double>(km) *
        static_cast<double>(
            kMechanismUtilisationLimits[static_cast<std::size_t>(row.utilisationClass)]));
    row.group = MechanismGroup(row.loadClass, row.utilisationClass);
    return row;
}

// The time is in minutes: 30 switch-ons in 90 minutes are 30 / 1.5 = 20 per hour. No recorded time
// gives a rate of 0 instead of a division by zero.
SwitchOnRate Rate(std::uint32_t count, float minutes) {
    SwitchOnRate rate;
    rate.count = count;
    rate.perHour = minutes != 0.0f
                       ? static_cast<double>(count) / (static_cast<double>(minutes) * kPerMinute)
                       : 0.0;
    return rate;
}

} // namespace

float LoadStepWeight(int k) {
    if (k < 0 || k >= static_cast<int>(kSpectrumSteps))
        return 0.0f;
    return kWeights[static_cast<std::size_t>(k)];
}

int LoadClass(float coefficient) {
    for (std::size_t j = 0; j < kLoadClassLimits.size(); ++j) {
        if (static_cast<double>(coefficient) < kLoadClassLimits[j])
            return static_cast<int>(j) + 1;
    }
    return 4;
}

int CraneUtilisationClass(std::int64_t expectedCycles) {
    for (std::size_t j = 0; j < kCraneUtilisationLimits.size(); ++j) {
        if (expectedCycles < kCraneUtilisationLimits[j])
            return static_cast<int>(j);
    }
    return 9;
}

int MechanismUtilisationClass(std::int64_t expectedHours) {
    for (std::size_t j = 0; j < 10; ++j) {
        if (expectedHours < kMechanismUtilisationLimits[j])
            return static_cast<int>(j);
    }
    return 10;
}

int CraneGroup(int loadClass, int utilisationClass) {
    if (utilisationClass == 9)
        return 8;
    // Load class 3 with utilisation class 4 gives group 5; load class 1 with utilisation class 0
    // gives -1, which is raised to 1.
    return std::clamp(loadClass + utilisationClass - 2, 1, 8);
}

int MechanismGroup(int loadClass, int utilisationClass) {
    if (utilisationClass >= 9)
        return 8;
    return std::clamp(loadClass + utilisationClass - 2, 1, 8);
}

std::int64_t TruncateToWhole(double value) {
    constexpr double kTwo63 = 9223372036854775808.0; // 2^63, exactly representable
    if (std::isnan(value))
        return 0;
    // 2^63 is one more than the largest 64-bit value, so the bound itself must saturate too, hence
    // the inclusive comparison.
    if (value >= kTwo63)
        return std::numeric_limits<std::int64_t>::max();
    if (value <= -kTwo63)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value); // truncates toward zero
}

Status Classify(const RecorderImage& image, DateTime startOfPeriod,
                std::array<ClassificationRow, kClassificationRowCount>& rows,
                std::array<SwitchOnRate, 8>& rates) {
    // Common quantities. The date conversion is the first thing done, so a date of reading that
    // names a non-existent day leaves every row and rate as it was.
    const Outcome<DateTime> end =
        TimestampToDateTime(ReadTimestamp(image.page(kServicePage), kDateOfReadingOffset));
    if (!end)
        return Failure{FailureKind::InvalidData, kClassificationFailureMessage};
    // An end before the start is not refused here. With a positive service life the expected use
    // then comes out as zero or negative, which falls into utilisation class 0.
    const double days = end.value() - startOfPeriod;
    const double lifeDays =
        static_cast<double>(ReadI8(image.page(kIdentificationPage),
                                   kIdentificationLayout.serviceLifeYears.offset)) *
        kDaysPerYear;

    const StatisticsHeader header = DecodeStatisticsHeader(image.page(kStatisticsPage));
    for (std::size_t i = 0; i < 4; ++i) {
        rates[i] = Rate(header.mechanismSwitchOns[i], header.mechanismTime[i]);
        rates[4 + i] = Rate(header.winchSwitchOns[i], header.winchTime[i]);
    }

    for (int r = 0; r <= 4; ++r) {
        const auto index = static_cast<std::size_t>(r);
        rows[index] = CraneOrWinchRow(LoadSpectrum(image, r), header.totalLoad[index],
                                      header.timeUnderLoad[index], days, lifeDays);
    }
    for (int j = 0; j < 4; ++j) {
        const auto index = static_cast<std::size_t>(j);
        rows[5 + index] = MechanismRow(MechanismTimeSpectrum(image, j + 1), days, lifeDays);
    }
    for (int j = 0; j < 4; ++j) {
        const auto index = static_cast<std::size_t>(j);
        rows[9 + index] = MechanismRow(WinchTimeSpectrum(image, j + 1), days, lifeDays);
    }
    return Success();
}

} // namespace kovl
