/*
 * Turns panel values into what the drawn panel shows: a PanelDisplay into text, a mode index into
 * its label, and a bar value into lamp colours. The functions keep no state, so they can be called
 * in any order.
 */
#include "simulator/front_panel.h"

#include <cstdio>

namespace kovl {

namespace {
// In rising order, so the lit lamps form one unbroken bar from the bottom: 60 lights the first
// three, 111 all six.
constexpr std::array<double, kLoadBarLampCount> kLoadBarThresholds = {10, 35, 55, 75, 95, 111};
constexpr double kTonnesWithOneDecimal = 100.0;
} // namespace

std::string DisplayText(const PanelDisplay& display, char decimalSeparator) {
    switch (display.kind) {
    case PanelDisplay::Kind::Error:
        return "E-" + std::to_string(display.errorNumber);
    case PanelDisplay::Kind::Reading:
        return std::to_string(display.reading);
    case PanelDisplay::Kind::Tonnes:
        break;
    }
    char text[64];
    const bool oneDecimal = display.tonnes >= kTonnesWithOneDecimal;
    std::snprintf(text, sizeof text, oneDecimal ? "%.1f" : "%.2f", display.tonnes);
    std::string formatted = text;
    for (char& c : formatted)
        if (c == '.')
            c = decimalSeparator;
    return formatted;
}

std::string ModeLabelText(int mode) {
    std::string label = "0";
    label += std::to_string(mode + 1);
    return label;
}

std::array<LampColour, kLoadBarLampCount> LoadBarLamps(double barValue) {
    std::array<LampColour, kLoadBarLampCount> lamps{};
    for (std::size_t i = 0; i < lamps.size(); ++i) {
        if (barValue < kLoadBarThresholds[i])
            continue;
        lamps[i] = i < 4 ? LampColour::Lime : (i == 4 ? LampColour::Yellow : LampColour::Red);
    }
    return lamps;
}

} // namespace kovl
