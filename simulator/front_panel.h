#pragma once
// What the drawn front panel of the simulated limiter shows: the lamps with their colours, the
// display and the mode label. The drawing itself belongs to the window.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kovl {

enum class LampColour : std::uint8_t { Black, Lime, Red, Yellow };

// Load bar lamps from the bottom: "20", "40", "60", "80", "100", "120".
inline constexpr std::size_t kLoadBarLampCount = 6;
inline constexpr std::array<int, kLoadBarLampCount> kLoadBarCaptions = {20, 40, 60, 80, 100, 120};

struct FrontPanelLamps {
    std::array<LampColour, 4> channel{};        // lime while the channel is in use
    std::array<LampColour, 4> channelWarning{}; // red above cycle start, blinking from stop on
    LampColour netto = LampColour::Black;       // weighing mode "Нетто"
    LampColour midi = LampColour::Black;        // weighing mode "Миди"
    LampColour slack1 = LampColour::Black;      // winch 1 slack
    LampColour slack2 = LampColour::Black;      // winch 2, 3 or 4 slack
    std::array<LampColour, kLoadBarLampCount> loadBar{};
    LampColour mainWinch = LampColour::Black;      // winch 1 in cycle
    LampColour auxiliaryWinch = LampColour::Black; // winch 2 in cycle
    LampColour danger = LampColour::Black;
    LampColour work = LampColour::Black;
    LampColour stop = LampColour::Black;
    std::array<LampColour, 8> relayOutputs{}; // R0..R7

    bool operator==(const FrontPanelLamps&) const = default;
};

// The display shows an error, the crane load in tonnes, or (service mode) a sensor reading.
struct PanelDisplay {
    enum class Kind : std::uint8_t { Tonnes, Error, Reading };
    Kind kind = Kind::Tonnes;
    double tonnes = 0.0;
    int errorNumber = 0;
    int reading = 0;

    bool operator==(const PanelDisplay&) const = default;
};

// "E-31"; tonnes as "0.00" below 100 t and "0.0" from 100 t with the given decimal separator;
// a reading as a whole number.
std::string DisplayText(const PanelDisplay& display, char decimalSeparator = ',');

// "0" followed by the mode number: mode index 0 shows "01".
std::string ModeLabelText(int mode);

// The lamps of the load bar that a bar value lights.
std::array<LampColour, kLoadBarLampCount> LoadBarLamps(double barValue);

} // namespace kovl
