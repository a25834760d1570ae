#pragma once
// The three statistics tables of the main window and the data of their charts: cycles of the
// crane and the winches by load band (lvLoad), engine hours of the mechanisms (lvTimes) and of
// the winches counted as mechanisms (lvLebs).
//
// Every row keeps one text per unit; the numbers behind the texts are the y values of the
// chart points (point r of a series, counted from 1, is row r), so nothing re-parses a text.

#include <array>
#include <vector>

#include "analysis/format.h"
#include "analysis/results.h"
#include "model/recorder_image.h"

namespace kovl {

// The band widths the views offer. Any other request is treated as the default, 20.
inline constexpr std::array<int, 4> kBandWidths = {1, 5, 10, 20};
inline constexpr int kDefaultBandWidth = 20;
int EffectiveBandWidth(int requested);

// Each builder rebuilds one table and its series from the image. previousSwitches holds the
// series switches before the rebuild, one per unit; an empty vector stands for the switches as
// the window first shows them (all off, except the crane's switch of the cycle view). The
// rebuild turns on the switch of every unit with a row above 0, never turns one off, and never
// touches the crane's switch. The resulting switches are in StatisticsView::seriesSwitchOn.
//
// Units: crane, winches 1..4 (one-based bands).
StatisticsView FillCycleView(const RecorderImage& image, int bandWidth, const LocaleFormat& locale,
                             const std::vector<bool>& previousSwitches);
// Units: mechanisms 1..4 (one-based bands), hours with three decimals below 100.
StatisticsView FillMechanismHoursView(const RecorderImage& image, int bandWidth,
                                      const LocaleFormat& locale,
                                      const std::vector<bool>& previousSwitches);
// Units: winches 1..4 counted as mechanisms (zero-based bands), one decimal below 100.
StatisticsView FillWinchHoursView(const RecorderImage& image, int bandWidth,
                                  const LocaleFormat& locale,
                                  const std::vector<bool>& previousSwitches);

// 1.1 times the largest value of the shown series (0 when all are zero). A series without an
// entry in `shown` counts as hidden.
double AxisMaximum(const StatisticsView& view, const std::vector<bool>& shown);
// The legend is shown when more than one series switch is on.
bool LegendVisible(const std::vector<bool>& switches);

} // namespace kovl
