/*
 * Draws a line chart as a sequence of metafile records and returns the finished bytes.
 * ChartMetafile paints from back to front: white background, title, grid with labels, series,
 * frame, legend. Mapping turns axis values into picture units for the grid and the series. The
 * drawing helpers share one writer and its selected objects, so each leaves the neutral objects
 * selected in place of those it deletes.
 */
#include "reports/chart_metafile.h"

#include <algorithm>
#include <cmath>

#include "analysis/format.h"

namespace kovl {

namespace {

constexpr MetafileColor kWhite{255, 255, 255};
constexpr MetafileColor kBlack{0, 0, 0};
constexpr MetafileColor kGrid{210, 210, 210};
constexpr const char* kFace = "Arial";

// Where the plot area lies in the picture.
constexpr MetafileRect kPlot{150, 90, kChartPictureWidth - 50, kChartPictureHeight - 200};

// Returns the smallest step of 1, 2, 5 or 10 times a power of ten that is not below span /
// maxTicks. For 0 to 100 with 8 ticks the rough step is 12.5 and the power 10, so 10 is too small
// and 20 is taken, giving the six ticks 0 to 100. Zero means there is no usable step.
double Step(double minimum, double maximum, int maxTicks) {
    const double span = maximum - minimum;
    // Written as a negation so that a NaN limit is refused too, along with an empty or reversed
    // range.
    if (!(span > 0) || maxTicks < 1)
        return 0;
    const double rough = span / maxTicks;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= rough)
            return factor * power;
    return 10 * power;
}

// The axis range that is stretched over kPlot. Both methods divide by the length of the range, so
// a maximum must differ from its minimum; ChartMetafile sees to that for a range of no length.
struct Mapping {
    double xMinimum, xMaximum, yMinimum, yMaximum;

    int X(double x) const {
        const double share = (x - xMinimum) / (xMaximum - xMinimum);
        return kPlot.left + static_cast<int>(std::lround(share * (kPlot.right - kPlot.left)));
    }
    // Picture coordinates grow downwards, so the share is subtracted from the bottom edge: with a
    // range of 0 to 1 and a plot from 90 to 800, the value 0.5 lands at 800 - 355 = 445.
    int Y(double y) const {
        const double share = (y - yMinimum) / (yMaximum - yMinimum);
        return kPlot.bottom - static_cast<int>(std::lround(share * (kPlot.bottom - kPlot.top)));
    }
};

// Points far outside the plot would not fit the format's 16-bit coordinates; the clip
// rectangle hides whatever lies beyond the plot anyway.
MetafilePoint Clamped(int x, int y) {
    return {std::clamp(x, -30000, 30000), std::clamp(y, -30000, 30000)};
}

// Objects that stay selected whenever another one is deleted: GDI objects must not be
// deleted while selected.
struct Neutral {
    int pen, brush, font;
};

void DrawGridAndLabels(MetafileWriter& writer, const ChartPicture& picture, const Mapping& map,
                       const Neutral& neutral) {
    const int gridPen = writer.CreatePen(kGrid, 1, MetafileWriter::PenStyle::Dot);
    const int font = writer.CreateFont(24, false, kFace);
    writer.Select(gridPen);
    writer.Select(font);
    writer.SetTextColor(kBlack);

    const auto yTicks = AxisTicks(picture.yMinimum, picture.yMaximum, 8);
    // Step must get the same arguments as AxisTicks, otherwise the labels would be rounded to
    // decimals that do not suit the distance between the ticks.
    const double yStep = Step(picture.yMinimum, picture.yMaximum, 8);
    writer.SetTextAlign(kAlignRight | kAlignBaseline);
    for (const double y : yTicks) {
        writer.Polyline({{kPlot.left, map.Y(y)}, {kPlot.right, map.Y(y)}});
        // The text is aligned by its baseline, so it is set 8 units below the grid line to stand
        // roughly level with it.
        writer.TextOut(kPlot.left - 10, map.Y(y) + 8, TickText(y, yStep, picture.decimalSeparator));
    }
    const auto xTicks = AxisTicks(picture.xMinimum, picture.xMaximum, 10);
    const double xStep = Step(picture.xMinimum, picture.xMaximum, 10);
    writer.SetTextAlign(kAlignCenter | kAlignTop);
    for (const double x : xTicks) {
        writer.Polyline({{map.X(x), kPlot.top}, {map.X(x), kPlot.bottom}});
        writer.TextOut(map.X(x), kPlot.bottom + 10, TickText(x, xStep, picture.decimalSeparator));
    }
    // The neutral objects go back in first, since the pen and the font are deleted next.
    writer.Select(neutral.pen);
    writer.Select(neutral.font);
    writer.Delete(gridPen);
    writer.Delete(font);
}

void DrawSeries(MetafileWriter& writer, const ChartPicture& picture, const Mapping& map,
                const Neutral& neutral) {
    // The clip must end with the series, or it would also cut the legend, which lies below the
    // plot. The state saved here has the neutral pen selected, so RestoreDc does not bring back a
    // deleted pen.
    writer.SaveDc();
    writer.IntersectClip(kPlot);
    for (const ChartPictureSeries& series : picture.series) {
        std::vector<MetafilePoint> points;
        points.reserve(series.points.size());
        for (const auto& [x, y] : series.points)
            points.push_back(Clamped(map.X(x), map.Y(y)));
        const int pen = writer.CreatePen(series.color, 3);
        writer.Select(pen);
        writer.Polyline(points);
        writer.Select(neutral.pen);
        writer.Delete(pen);
    }
    writer.RestoreDc();
}

// Drawn after the series so that the border covers line ends at the plot's edge; the hollow brush
// keeps the rectangle from painting over the chart.
void DrawFrame(MetafileWriter& writer, const Neutral& neutral) {
    const int frame = writer.CreatePen(kBlack, 2);
    const int hollow = writer.CreateHollowBrush();
    writer.Select(frame);
    writer.Select(hollow);
    writer.Rectangle(kPlot);
    writer.Select(neutral.pen);
    writer.Select(neutral.brush);
    writer.Delete(frame);
    writer.Delete(hollow);
}

void DrawLegend(MetafileWriter& writer, const ChartPicture& picture, const Neutral& neutral) {
    // Leaves before anything is created or selected, and keeps the division by the number of
    // series below from meeting zero.
    if (!picture.legend || picture.series.empty())
        return;
    const int font = writer.CreateFont(26, false, kFace);
    writer.Select(font);
    writer.SetTextColor(kBlack);
    writer.SetTextAlign(kAlignLeft | kAlignBaseline);
    // Each series gets an equal share of the plot's width: 1400 units for three series make
    // columns of 466. Names are not measured, so a long one can run into the next column.
    const int width = (kPlot.right - kPlot.left) / static_cast<int>(picture.series.size());
    const int y = kChartPictureHeight - 80;
    int x = kPlot.left;
    for (const ChartPictureSeries& series : picture.series) {
        const int pen = writer.CreatePen(series.color, 5);
        writer.Select(pen);
        writer.Polyline({{x, y - 8}, {x + 60, y - 8}});
        writer.Select(neutral.pen);
        writer.Delete(pen);
        writer.TextOut(x + 75, y, series.name);
        x += width;
    }
    writer.Select(neutral.font);
    writer.Delete(font);
}

} // namespace

std::vector<double> AxisTicks(double minimum, double maximum, int maxTicks) {
    std::vector<double> ticks;
    const double step = Step(minimum, maximum, maxTicks);
    if (!(step > 0))
        return ticks;
    // Starts at the first multiple of the step inside the range: for 3 to 47 with step 10 the
    // ticks are 10, 20, 30 and 40. The small tolerance keeps a last tick that repeated addition
    // has pushed just past the maximum.
    for (double tick = std::ceil(minimum / step) * step; tick <= maximum + step * 1e-9;
         tick += step)
        ticks.push_back(std::abs(tick) < step * 1e-9 ? 0.0 : tick);
    return ticks;
}

std::string TickText(double value, double step, const std::string& decimalSeparator) {
    int decimals = 0;
    // Looks for the first power of ten that makes the step whole: 20 needs no decimals, 0.5 needs
    // one because 0.5 * 10 = 5. Six decimals are the limit, and the tolerance allows for steps
    // that binary fractions cannot hold exactly.
    while (decimals < 6 && std::abs(step * std::pow(10.0, decimals) -
                                    std::round(step * std::pow(10.0, decimals))) > 1e-6)
        ++decimals;
    LocaleFormat locale;
    locale.decimalSeparator = decimalSeparator;
    return FormatFixed(value, decimals, locale);
}

std::vector<std::uint8_t> ChartMetafile(const ChartPicture& picture) {
    MetafileWriter writer(kChartPictureWidth, kChartPictureHeight, kChartPictureUnitsPerInch);
    writer.SetTransparentBackground();
    // A range such as 5 to 5 is mapped as 5 to 6, so the mapping does not divide by zero. The
    // ticks are computed from the unchanged limits, so such an axis has no grid lines or labels.
    const Mapping map{picture.xMinimum,
                      picture.xMaximum > picture.xMinimum ? picture.xMaximum : picture.xMinimum + 1,
                      picture.yMinimum,
                      picture.yMaximum > picture.yMinimum ? picture.yMaximum
                                                          : picture.yMinimum + 1};

    // These stay alive for the whole picture, because the helpers select them again before each
    // deletion. The null pen also lets the background rectangle fill the picture without an
    // outline.
    const Neutral neutral{writer.CreatePen(kWhite, 1, MetafileWriter::PenStyle::Null),
                          writer.CreateSolidBrush(kWhite), writer.CreateFont(34, true, kFace)};
    writer.Select(neutral.pen);
    writer.Select(neutral.brush);
    writer.Select(neutral.font);
    writer.Rectangle({0, 0, kChartPictureWidth, kChartPictureHeight});

    // The neutral font is the title's.
    writer.SetTextColor(kBlack);
    writer.SetTextAlign(kAlignCenter | kAlignTop);
    writer.TextOut(kChartPictureWidth / 2, 25, picture.title);

    DrawGridAndLabels(writer, picture, map, neutral);
    DrawSeries(writer, picture, map, neutral);
    DrawFrame(writer, neutral);
    DrawLegend(writer, picture, neutral);
    return writer.Finish();
}

} // namespace kovl
