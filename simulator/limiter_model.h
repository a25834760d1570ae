#pragma once
// The model of a limiter that the simulator runs: four sensors (track bars), the crane and four
// winch positions with their protective functions, the output functions behind the eight
// relays, the front panel and the live values of the status record. Plain state plus free
// functions; the caller's timers drive the two ticks (sensors every 500 ms, model every 1000 ms).

#include <array>
#include <cstddef>
#include <cstdint>

#include "model/mode_record.h"
#include "model/normalisation_block.h"
#include "model/options_block.h"
#include "model/recorder_image.h"
#include "protocol/status_record.h"
#include "simulator/front_panel.h"
#include "simulator/ptk_boards.h"
#include "simulator/track_bar.h"
#include "simulator/winch_layout.h"

namespace kovl {

inline constexpr std::size_t kSensorCount = 4;
inline constexpr std::size_t kPositionCount = 5; // 0 the crane, 1..4 winches 1..4
inline constexpr std::size_t kCranePosition = 0;
inline constexpr int kAbsentReading = -1;

// Readings the limiter accepts; outside them a channel in use reports a range error.
inline constexpr int kLowestValidReading = 8384;
inline constexpr int kHighestValidReading = 24384;

// Error numbers as the display shows them after "E-".
inline constexpr int kNoError = 0;
inline constexpr int kFirstAbsentSensorError = 21; // 21..24
inline constexpr int kFirstRangeError = 31;        // 31..34
inline constexpr int kQualityCheckDateError = 66;

// Output functions (one per byte of the options block from offset 16): 0..3 stop relay of winch
// 1..4 (on = the winch may move), 4..7 speed reduction, 8..11 slack; 12..14 never driven.
inline constexpr std::size_t kFirstSpeedFunction = 4;
inline constexpr std::size_t kFirstSlackFunction = 8;

inline constexpr int kChangeableCraneEquipment = 5; // "5 - Траверса сменная"
inline constexpr int kRelayControlAll = 1;          // "Всеми реле"

struct SimulatedSensor {
    TrackBar bar;
    NormalisationPair points; // of the current mode, taken at preparation
    int span = 0;             // nominal - zero, in int so extreme points cannot overflow
    int reading = 0;          // track-bar position, or kAbsentReading
    float load = 0.0f;        // %
};

struct ModelPosition {
    float capacity = 0.0f; // tonnes; 0 = no protective functions
    int cycleStart = 0;    // %
    int cycleEnd = 0;      // %
    float load = 0.0f;     // % as the protective functions see it
    int prelimCountdown = 0;
    bool inCycle = false;
    bool stopped = false;
    bool peakStop = false;
    bool released = false; // its stop relays are off
    bool prelimRunning = false;
};

struct ServiceState {
    bool normalWork = false;
    bool serviceMode = false;
    int selectedSensor = 0; // 0..3
    std::uint8_t relayByte = 0;
};

struct LimiterModel {
    bool preparedOnce = false;
    std::array<SimulatedSensor, kSensorCount> sensors{};
    ModeRecord mode;
    WinchLayout layout;
    // From the options and identification pages, taken at preparation.
    std::array<std::uint8_t, kOutputFunctionCount> outputMasks{};
    int prelimStopSeconds = 0;
    std::int32_t qualityCheckDay = 0; // page 6 offset 363
    std::int32_t installationDay = 0; // page 6 offset 109

    // The user's pairing boxes "Каналы 1 и 2 в паре", "Каналы 3 и 4 в паре".
    bool pairChannels12 = false;
    bool pairChannels34 = false;

    std::array<ModelPosition, kPositionCount> positions{};
    std::array<float, kWinchCount> winchLoad{}; // W_w, %
    float craneLoad = 0.0f;                     // %
    std::array<bool, kWinchCount> winchOverloaded{};
    std::array<bool, kWinchCount> speedReduced{};
    std::array<bool, kWinchCount> slack{};
    bool craneCycle = false;
    int leadingWinch = kNoWinch; // 0-based
    bool danger = false;
    bool warningTone = false;
    bool dangerTick = false; // danger is looked at every second tick of a crane cycle
    bool blinkOn = false;    // the channel warning lamps blink with the ticks
    int error = kNoError;
    float craneTonnesHundredths = 0.0f; // display value before the division by 100

    std::array<bool, kOutputFunctionCount> outputFunctions{};
    std::uint8_t relayOutputs = 0;
    ServiceState service;
    PanelDisplay display;
    FrontPanelLamps lamps;
};

// What a model tick asks of the computer.
struct TickEffects {
    bool beep = false;
    bool warningToneChanged = false;
};

// Prepares the model for `mode` (0..3): the mode record, normalisation points, options and
// identification dates from the image, track-bar ranges (on the first preparation the bars go
// to their zero points and the PTK boards are bound to their own sensors), cycle levels, the
// winch layout; clears the positions, switches on the stop relays of the assigned winches,
// sets normal work.
void PrepareModel(LimiterModel& model, const RecorderImage& image, int mode, PtkSetup& ptk);

// Readings from the track bars, with sensors whose channel is not connected reading -1.
void SensorTick(LimiterModel& model, PtkSetup& ptk);

TickEffects ModelTick(LimiterModel& model);

// A winch whose stop relay may be on: assigned, not stopped, released or overloaded, the crane
// not released, no winch released under "Всеми реле", and, during a crane cycle without joint
// winch operation, in the cycle itself. Every "relays back on" of the model asks this, so one
// position's return never lifts another's stop.
bool WinchMayMove(const LimiterModel& model, std::size_t winch);

// Moves a sensor's track bar (user, grid double-click, simulated-sensors request), kept inside
// the range. Sensors outside 0..3 are ignored.
void SetTrackBarPosition(LimiterModel& model, std::size_t sensor, int position);

// The status record the simulator answers with: outputs, current mode, the track bars, the
// crane load in tonnes and %, the sensor loads; every other byte is zero.
StatusRecordBytes ModelStatusRecord(const LimiterModel& model, int mode);

// Load in % of a reading; a zero span keeps `previous`.
float SensorLoad(int reading, const NormalisationPair& points, float previous);

// The cycle levels of a position at preparation: equipment "5 - Траверса сменная" starts and
// ends its cycles relative to the load it holds at that moment.
struct CycleLevels {
    int start = 0;
    int end = 0;
};
CycleLevels CycleLevelsAtPreparation(const ModeRecord& mode, float loadNow);

} // namespace kovl
