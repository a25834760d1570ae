// Preparing the model from the image, the sensor tick and the track bars.
#include <algorithm>
#include <cmath>

#include "model/identification_page.h"
#include "simulator/limiter_model.h"

namespace kovl {

namespace {

constexpr int kChangeableStartAbove = 6;
constexpr int kChangeableEndAbove = 5;

int ClampedMode(int mode) {
    return std::clamp(mode, 0, kModeCount - 1);
}

void TakeSensorPoints(LimiterModel& model, const NormalisationBlock& block, int mode) {
    // Read before PrepareModel sets preparedOnce; later preparations adjust the range of a bar the
    // user may have moved.
    const bool first = !model.preparedOnce;
    for (std::size_t k = 0; k < kSensorCount; ++k) {
        SimulatedSensor& sensor = model.sensors[k];
        sensor.points = block[static_cast<std::size_t>(mode)][k];
        sensor.span = Span(sensor.points);
        const TrackBar range = TrackBarRange(sensor.points);
        if (first)
            sensor.bar = range; // on its zero point
        else
            SetTrackBarRange(sensor.bar, range);
    }
}

void ResetPositions(LimiterModel& model) {
    for (std::size_t p = 0; p < kPositionCount; ++p) {
        ModelPosition& position = model.positions[p];
        // Must come before the position is cleared, because changeable equipment takes its levels
        // from the load still stored there.
        const CycleLevels levels = CycleLevelsAtPreparation(model.mode, position.load);
        position = ModelPosition{};
        position.cycleStart = levels.start;
        position.cycleEnd = levels.end;
        position.capacity =
            p == kCranePosition ? model.mode.craneCapacity : model.layout.winchCapacity[p - 1];
    }
}

} // namespace

// Without a span there is no scale to divide by, so the last load stands. With zero 10000 and span
// 8000, a reading of 12000 gives 25 %.
float SensorLoad(int reading, const NormalisationPair& points, float previous) {
    const int span = Span(points);
    if (span == 0)
        return previous;
    return static_cast<float>((static_cast<double>(reading) - points.zero) * 100.0 / span);
}

CycleLevels CycleLevelsAtPreparation(const ModeRecord& mode, float loadNow) {
    if (mode.equipmentType == kChangeableCraneEquipment) {
        // A held load of 40.7 gives start 46 and end 45, so the load already hanging lies below
        // the start and begins no cycle. NaN or infinity counts as 0, as neither can be converted
        // to int.
        const double load = std::isfinite(loadNow) ? loadNow : 0.0;
        return {static_cast<int>(std::trunc(load + kChangeableStartAbove)),
                static_cast<int>(std::trunc(load + kChangeableEndAbove))};
    }
    return {mode.cycleStart, mode.cycleEnd};
}

void PrepareModel(LimiterModel& model, const RecorderImage& image, int mode, PtkSetup& ptk) {
    // Clamped first, because the mode picks both the page and the row of the normalisation block:
    // -1 becomes 0.
    mode = ClampedMode(mode);
    model.mode = DecodeModeRecord(image.page(ModePage(mode + 1)));
    TakeSensorPoints(model, DecodeNormalisationBlock(image.page(kNormalisationPage)), mode);

    const ConstBytes options = image.page(kOptionsPage);
    const OptionsRecord decoded = DecodeOptionsBlock(options);
    // 0 and 0xFF select no relay, as the output editor reads them; a mask is one relay.
    for (std::size_t f = 0; f < kOutputFunctionCount; ++f)
        model.outputMasks[f] = EncodeOutput(DecodeOutput(decoded.outputs[f]));
    model.prelimStopSeconds = decoded.prelimStopSeconds;
    const ConstBytes identification = image.page(kIdentificationPage);
    model.qualityCheckDay = ReadI32(identification, kIdentificationLayout.otkSetupDay.offset);
    model.installationDay = ReadI32(identification, kIdentificationLayout.regSetupDay.offset);

    // Each preparation overwrites the user's pairing boxes with the mode's settings.
    model.pairChannels12 = model.mode.flagsA.winch1IsPair;
    model.pairChannels34 = model.mode.flagsA.winch2IsPair;

    // Needs the decoded mode; the sensor binding and winch capacities below depend on its result.
    model.layout = LayoutWinches(model.mode, model.layout);
    if (!model.preparedOnce)
        BindSensorsToOwnBoards(ptk, model.layout.channelInUse);
    // Set only after TakeSensorPoints and the board binding have seen the old value.
    model.preparedOnce = true;

    ResetPositions(model);
    model.winchLoad = {};
    model.craneLoad = 0.0f;
    model.winchOverloaded = {};
    model.speedReduced = {};
    model.slack = {};
    model.craneCycle = false;
    model.leadingWinch = kNoWinch;
    model.danger = false;
    model.warningTone = false;
    model.dangerTick = false;
    model.error = kNoError;
    model.craneTonnesHundredths = 0.0f;
    model.outputFunctions = {};
    // All stops have just been cleared, so assignment alone decides. The relay byte itself changes
    // when UpdateOutputs next runs.
    for (std::size_t w = 0; w < kWinchCount; ++w)
        model.outputFunctions[w] = model.layout.winchAssigned(w);
    model.service.normalWork = true;
    model.service.serviceMode = false;
}

void SensorTick(LimiterModel& model, PtkSetup& ptk) {
    // Comes first because the readings below depend on this table.
    RebuildConnectionTable(ptk);
    for (std::size_t k = 0; k < kSensorCount; ++k) {
        SimulatedSensor& sensor = model.sensors[k];
        sensor.reading = ptk.connection[k] != 0 ? sensor.bar.position : kAbsentReading;
    }
}

// Moves only the bar; the reading follows at the next SensorTick, and the load at the model tick
// after it.
void SetTrackBarPosition(LimiterModel& model, std::size_t sensor, int position) {
    if (sensor >= kSensorCount)
        return;
    TrackBar& bar = model.sensors[sensor].bar;
    bar.position = ClampToTrackBar(bar, position);
}

} // namespace kovl
