/*
 * Sums spectrum bins into bands and turns them into table rows, chart series and series switches.
 * Each of the three Fill functions gathers its spectra as a list of units and states what is
 * special about its table in a ViewRecipe; BuildView does the rest for all of them. It settles the
 * band width and the extent first, since the bands are computed from both, and then lets each unit
 * add one text to every row and one series. AxisMaximum and LegendVisible work on the finished
 * series and switches.
 */
#include "analysis/statistics_views.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "model/spectra.h"

namespace kovl {
namespace {

using Bins = std::array<double, kSpectrumSteps>;

constexpr int kBaseExtent = 120;

struct Unit {
    std::string title;
    Bins bins{};
};

enum class Banding { OneBased, ZeroBased };

struct Band {
    int firstBin = 0; // inclusive
    int lastBin = 0;  // inclusive, may lie below firstBin for the empty closing row
    // chartX is where the row's own point is drawn. closingX matters only for the last row, whose
    // value is repeated there to end the curve.
    int chartX = 0;
    int closingX = 0;
    std::string label;
};

Bins FromCounts(const LoadSpectrumValues& values) {
    Bins out{};
    for (std::size_t k = 0; k < kSpectrumSteps; ++k)
        out[k] = static_cast<double>(values[k]);
    return out;
}

// A value that is not a number would poison every sum and the axis; such bytes are not minutes.
Bins FromMinutes(const TimeSpectrumValues& values) {
    Bins out{};
    for (std::size_t k = 0; k < kSpectrumSteps; ++k)
        out[k] = std::isfinite(values[k]) ? static_cast<double>(values[k]) : 0.0;
    return out;
}

// Bins below 120 need no look, as they are shown anyway. One filled bin beyond them in a single
// unit widens the view for all units: bin 130 gives 131, an exclusive end.
int Extent(const std::vector<Unit>& units) {
    int extent = kBaseExtent;
    for (const Unit& unit : units) {
        for (int k = kBaseExtent; k < static_cast<int>(kSpectrumSteps); ++k) {
            if (unit.bins[static_cast<std::size_t>(k)] != 0.0)
                extent = std::max(extent, k + 1);
        }
    }
    return extent;
}

std::string Percent(int value) {
    return std::to_string(value) + "%";
}

std::string RangeLabel(int from, int to) {
    return "от " + Percent(from) + " до " + Percent(to);
}

// One-based: row 1 is bins 0..s, row r is (r-1)s+1..rs. A row closed by bin n-1 is followed by
// an empty one, so there are floor((n-1)/s) + 1 rows.
std::vector<Band> OneBasedBands(int n, int s) {
    std::vector<Band> bands;
    // With n = 120 and s = 20 there are 119 / 20 + 1 = 6 rows: row 1 holds bins 0..20, row 6 bins
    // 101..119 under a label that still runs to 120%. With n = 121 there is a row 7, which would
    // start at bin 121 and end at 120, so it is empty and sums to 0.
    const int rows = (n - 1) / s + 1;
    for (int r = 1; r <= rows; ++r) {
        Band band;
        band.firstBin = r == 1 ? 0 : (r - 1) * s + 1;
        band.lastBin = std::min(r * s, n - 1);
        band.chartX = (r - 1) * s;
        band.closingX = r * s;
        band.label = s == 1 ? Percent(r * s) : RangeLabel((r - 1) * s + 1, r * s);
        bands.push_back(std::move(band));
    }
    return bands;
}

// Zero-based: row r is bins (r-1)s..rs-1; the last row takes what remains below n.
std::vector<Band> ZeroBasedBands(int n, int s) {
    std::vector<Band> bands;
    // Rounded up: n = 131 and s = 20 give 150 / 20 = 7 rows. Row 7 holds bins 120..130, yet its
    // label and closingX run to 139, the nominal end of the band.
    const int rows = (n + s - 1) / s;
    for (int r = 1; r <= rows; ++r) {
        Band band;
        band.firstBin = (r - 1) * s;
        band.lastBin = std::min(r * s - 1, n - 1);
        band.chartX = (r - 1) * s;
        band.closingX = r * s - 1;
        band.label = s == 1 ? Percent((r - 1) * s) : RangeLabel((r - 1) * s, r * s - 1);
        bands.push_back(std::move(band));
    }
    return bands;
}

double BandSum(const Bins& bins, const Band& band) {
    double sum = 0;
    for (int k = band.firstBin; k <= band.lastBin; ++k)
        sum += bins[static_cast<std::size_t>(k)];
    return sum;
}

ChartPoint Point(int x, double y) {
    return ChartPoint{static_cast<double>(x), std::to_string(x), y};
}

struct ViewRecipe {
    Banding banding = Banding::OneBased;
    double divisor = 1;         // minutes to hours
    int smallValueDecimals = 0; // decimals below 100
    bool countsOnly = false;    // whole numbers, no decimal pattern
    int fixedSwitch = -1;       // the switch the rebuild leaves alone
    // Needs one entry per unit: its length becomes that of seriesSwitchOn, which BuildView indexes
    // by unit.
    std::vector<bool> defaultSwitches;
};

// The decimals are chosen on the unrounded value after the divisor was applied: 5970 minutes are
// 99.5 hours and keep the recipe's decimals, 6000 minutes are 100 hours and get none.
std::string CellText(double value, const ViewRecipe& recipe, const LocaleFormat& locale) {
    if (recipe.countsOnly)
        return std::to_string(static_cast<std::uint64_t>(value));
    return FormatFixed(value, value < 100 ? recipe.smallValueDecimals : 0, locale);
}

// Earlier switches replace the defaults altogether, not only where they are on. The result keeps
// one entry per default, so a shorter earlier list counts as off past its end and a longer one is
// cut.
std::vector<bool> StartingSwitches(const ViewRecipe& recipe, const std::vector<bool>& previous) {
    std::vector<bool> switches = recipe.defaultSwitches;
    if (!previous.empty()) {
        for (std::size_t i = 0; i < switches.size(); ++i)
            switches[i] = i < previous.size() && previous[i];
    }
    return switches;
}

StatisticsView BuildView(const std::vector<Unit>& units, int bandWidth, const ViewRecipe& recipe,
                         const LocaleFormat& locale, const std::vector<bool>& previousSwitches) {
    StatisticsView view;
    view.bandWidth = EffectiveBandWidth(bandWidth);
    view.extent = Extent(units);
    const std::vector<Band> bands = recipe.banding == Banding::OneBased
                                        ? OneBasedBands(view.extent, view.bandWidth)
                                        : ZeroBasedBands(view.extent, view.bandWidth);
    view.seriesSwitchOn = StartingSwitches(recipe, previousSwitches);

    // Rows come first because the loop over units appends to them; the order of the units thus
    // becomes the order of the value columns.
    for (std::size_t r = 0; r < bands.size(); ++r) {
        StatisticsRow row;
        row.caption = std::to_string(r + 1);
        row.band = bands[r].label;
        view.rows.push_back(std::move(row));
    }
    for (std::size_t u = 0; u < units.size(); ++u) {
        ChartSeries series;
        series.title = units[u].title;
        series.points.push_back(Point(0, 0));
        bool anyAboveZero = false;
        double value = 0;
        for (std::size_t r = 0; r < bands.size(); ++r) {
            value = BandSum(units[u].bins, bands[r]) / recipe.divisor;
            anyAboveZero = anyAboveZero || value > 0;
            view.rows[r].values.push_back(CellText(value, recipe, locale));
            series.points.push_back(Point(bands[r].chartX, value));
        }
        // value still holds the last row's sum here, and there is a last row because the extent is
        // at least 120. At width 20 and extent 120 that row is drawn at 100; one-based bands close
        // the curve at 120, zero-based ones at 119.
        series.points.push_back(Point(bands.back().closingX, value));
        view.series.push_back(std::move(series));
        if (anyAboveZero && static_cast<int>(u) != recipe.fixedSwitch)
            view.seriesSwitchOn[u] = true;
    }
    return view;
}

std::string Numbered(const char* prefix, int n) {
    return prefix + std::to_string(n);
}

} // namespace

// Besides limiting the choice, this keeps 0 and negative widths away from the band functions,
// which divide by the width.
int EffectiveBandWidth(int requested) {
    return std::find(kBandWidths.begin(), kBandWidths.end(), requested) != kBandWidths.end()
               ? requested
               : kDefaultBandWidth;
}

StatisticsView FillCycleView(const RecorderImage& image, int bandWidth, const LocaleFormat& locale,
                             const std::vector<bool>& previousSwitches) {
    std::vector<Unit> units;
    // The crane must stay first: fixedSwitch = 0 and the first default switch refer to this
    // position.
    units.push_back({"Кран      ", FromCounts(LoadSpectrum(image, 0))});
    for (int w = 1; w <= 4; ++w)
        units.push_back({Numbered("Лебёдка №", w), FromCounts(LoadSpectrum(image, w))});
    ViewRecipe recipe;
    recipe.countsOnly = true;
    recipe.fixedSwitch = 0;
    recipe.defaultSwitches = {true, false, false, false, false};
    return BuildView(units, bandWidth, recipe, locale, previousSwitches);
}

StatisticsView FillMechanismHoursView(const RecorderImage& image, int bandWidth,
                                      const LocaleFormat& locale,
                                      const std::vector<bool>& previousSwitches) {
    std::vector<Unit> units;
    for (int m = 1; m <= 4; ++m)
        units.push_back({Numbered("Механизм №", m), FromMinutes(MechanismTimeSpectrum(image, m))});
    ViewRecipe recipe;
    recipe.divisor = 60;
    recipe.smallValueDecimals = 3;
    recipe.defaultSwitches = std::vector<bool>(4, false);
    return BuildView(units, bandWidth, recipe, locale, previousSwitches);
}

StatisticsView FillWinchHoursView(const RecorderImage& image, int bandWidth,
                                  const LocaleFormat& locale,
                                  const std::vector<bool>& previousSwitches) {
    std::vector<Unit> units;
    for (int w = 1; w <= 4; ++w)
        units.push_back({Numbered("Лебёдка №", w), FromMinutes(WinchTimeSpectrum(image, w))});
    ViewRecipe recipe;
    recipe.banding = Banding::ZeroBased;
    recipe.divisor = 60;
    recipe.smallValueDecimals = 1;
    recipe.defaultSwitches = std::vector<bool>(4, false);
    return BuildView(units, bandWidth, recipe, locale, previousSwitches);
}

double AxisMaximum(const StatisticsView& view, const std::vector<bool>& shown) {
    double largest = 0;
    for (std::size_t s = 0; s < view.series.size() && s < shown.size(); ++s) {
        if (!shown[s])
            continue;
        for (const ChartPoint& p : view.series[s].points)
            largest = std::max(largest, p.y);
    }
    // The extra tenth leaves room above the highest point: a largest value of 50 gives 55.
    return 1.1 * largest;
}

bool LegendVisible(const std::vector<bool>& switches) {
    return std::count(switches.begin(), switches.end(), true) > 1;
}

} // namespace kovl
