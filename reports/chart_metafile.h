#pragma once
// A line chart drawn as a Windows metafile: title, frame, grid with axis labels, the series
// clipped to the plot area, and a legend under it. The ADC chart of the Wi-Fi tool is saved
// this way, so it opens as vector graphics in office programs.

#include <cstdint>
#include <string>
#include <vector>

#include "reports/windows_metafile.h"

namespace kovl {

struct ChartPictureSeries {
    std::string name;
    MetafileColor color;
    std::vector<std::pair<double, double>> points; // x, y in axis units
};

struct ChartPicture {
    std::string title;
    double xMinimum = 0, xMaximum = 1;
    double yMinimum = 0, yMaximum = 1;
    std::vector<ChartPictureSeries> series;
    bool legend = true;
    std::string decimalSeparator = ",";
};

inline constexpr int kChartPictureWidth = 1600;
inline constexpr int kChartPictureHeight = 1000;
inline constexpr int kChartPictureUnitsPerInch = 160;

// The axis ticks for a range: a round step (1, 2 or 5 times a power of ten) giving at most
// `maxTicks` + 1 ticks, and the tick values that lie inside the range.
std::vector<double> AxisTicks(double minimum, double maximum, int maxTicks);
// A tick value with as many decimals as the step needs.
std::string TickText(double value, double step, const std::string& decimalSeparator);

std::vector<std::uint8_t> ChartMetafile(const ChartPicture& picture);

} // namespace kovl
