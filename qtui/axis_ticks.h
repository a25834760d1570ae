#pragma once
// Where a chart axis puts its ticks and which point labels it has room for: round steps that
// fall on whole multiples of a base (a band width, one second, one count), so every tick reads
// as a number the user would have chosen, and labels that never have to be shortened.

#include <vector>

namespace kovl {

// The smallest round step (base times 1, 2, 4, 5, 10, 20, 40, 50, …; without a base the
// steps 1, 2, 5 times a power of ten) that puts at most `maxTicks` intervals on `span`.
// `base` <= 0 means no base. A span that is not positive gives the base (or 1).
double RoundTickStep(double span, int maxTicks, double base);

// Decimals a tick label needs to show multiples of `step` exactly: 0 for whole steps.
int TickDecimals(double step);

// How many axis units apart point labels must be so that labels `widestLabel` pixels wide,
// `gap` pixels apart, fit at `pixelsPerUnit`: 1, 2, 5, 10, 15, 20, 30, 60, 120, 300, 600, …
// (steps that keep whole minutes of seconds together). Labels never fit below one pixel per
// unit of room; then the step is the one that would fit at that density.
double LabelSpacing(double pixelsPerUnit, double widestLabel, double gap);

// The multiples of `spacing` in [from, to] (with a small tolerance at both ends).
std::vector<double> MultiplesInRange(double from, double to, double spacing);

} // namespace kovl
