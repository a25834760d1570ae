/*
 * Chooses tick steps, label decimals and label spacing for chart axes, and lists the multiples of
 * a spacing within a range. The step searches try candidates in ascending order and return the
 * first that fits. Small tolerances keep floating-point error from rejecting an exact fit or
 * dropping a value at the edge of a range.
 */
#include "qtui/axis_ticks.h"

#include <array>
#include <cmath>

namespace kovl {
namespace {

constexpr double kTolerance = 1e-9;

} // namespace

double RoundTickStep(double span, int maxTicks, double base) {
    const double unit = base > 0 ? base : 1;
    // Written as a negation so that a NaN span is caught too.
    if (!(span > 0) || maxTicks < 1)
        return unit;
    if (base > 0) {
        // Multipliers 1, 2, 4, 5 in each decade keep every tick on a multiple of the base.
        static constexpr std::array<double, 4> kMultipliers = {1, 2, 4, 5};
        for (double decade = 1; decade < 1e12; decade *= 10)
            for (const double multiplier : kMultipliers) {
                const double step = base * multiplier * decade;
                // With span 100, base 5 and at most 6 ticks, steps 5 and 10 give 20 and 10
                // intervals; 20 gives 5 and is returned.
                if (span / step <= maxTicks + kTolerance)
                    return step;
            }
        return base * 1e12;
    }
    static constexpr std::array<double, 3> kMantissas = {1, 2, 5};
    // Starts a decade below the estimate, so rounding in the logarithm cannot skip a smaller step
    // that fits.
    double decade = std::pow(10.0, std::floor(std::log10(span / maxTicks)) - 1);
    for (int round = 0; round < 4; ++round, decade *= 10)
        for (const double mantissa : kMantissas) {
            const double step = mantissa * decade;
            if (span / step <= maxTicks + kTolerance)
                return step;
        }
    return span;
}

int TickDecimals(double step) {
    if (!(step > 0))
        return 0;
    for (int decimals = 0; decimals < 9; ++decimals) {
        const double scaled = step * std::pow(10.0, decimals);
        // The tolerance is relative, or a tiny step would pass as whole because it lies near 0. A
        // step of 0.25 fails at 0.25 and 2.5, then passes at 25, giving 2.
        if (std::fabs(scaled - std::round(scaled)) < 1e-6 * scaled)
            return decimals;
    }
    return 9;
}

double LabelSpacing(double pixelsPerUnit, double widestLabel, double gap) {
    static constexpr std::array<double, 11> kSteps = {1, 2, 5, 10, 15, 20, 30, 60, 120, 300, 600};
    const double density = pixelsPerUnit > 0 ? pixelsPerUnit : 1e-9;
    const double needed = widestLabel + gap;
    // At 4 pixels per unit, a 40 pixel label with a gap of 14 needs 13.5 units, so 15 is chosen.
    for (const double step : kSteps)
        if (step * density >= needed)
            return step;
    // Beyond ten minutes: whole multiples of ten minutes.
    return 600 * std::ceil(needed / (600 * density));
}

std::vector<double> MultiplesInRange(double from, double to, double spacing) {
    std::vector<double> values;
    if (!(spacing > 0) || to < from)
        return values;
    const double slack = spacing * kTolerance + kTolerance;
    // Each value is computed from k, so rounding errors do not add up; from 12 to 30 by 10, k
    // starts at 2 and gives 20 and 30.
    for (double k = std::ceil((from - slack) / spacing); k * spacing <= to + slack; ++k)
        values.push_back(k * spacing);
    return values;
}

} // namespace kovl
