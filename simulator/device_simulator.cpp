// The simulation side of the device: switching, preparing, ticks, the current mode.
#include "simulator/device_simulator.h"

#include <algorithm>

namespace kovl {

void WireEffects::Wrote(std::size_t page) {
    // The first write sets both ends; merging with the initial zeros would pull page 0 into the
    // range.
    if (!imageChanged) {
        firstWrittenPage = lastWrittenPage = page;
        imageChanged = true;
        return;
    }
    firstWrittenPage = std::min(firstWrittenPage, page);
    lastWrittenPage = std::max(lastWrittenPage, page);
}

WireEffects& WireEffects::operator|=(const WireEffects& other) {
    simulationSwitchedOn = simulationSwitchedOn || other.simulationSwitchedOn;
    beep = beep || other.beep;
    trackBarsMoved = trackBarsMoved || other.trackBarsMoved;
    requestTaken = requestTaken || other.requestTaken;
    if (other.imageChanged) {
        Wrote(other.firstWrittenPage);
        Wrote(other.lastWrittenPage);
    }
    return *this;
}

DeviceSimulator::DeviceSimulator(RecorderImage& image) : image_(image) {}

// The model is prepared before the flag goes up, and again on every call with true.
void DeviceSimulator::SwitchSimulation(bool on) {
    if (on)
        Prepare();
    simulationOn_ = on;
}

void DeviceSimulator::Prepare() {
    PrepareModel(model_, image_, currentMode_, ptk_);
}

void DeviceSimulator::SensorTick() {
    // The qualifier is needed because the member of the same name hides the free function.
    kovl::SensorTick(model_, ptk_);
}

TickEffects DeviceSimulator::ModelTick() {
    return kovl::ModelTick(model_);
}

void DeviceSimulator::setCurrentMode(int mode) {
    // Only the number changes here; the model takes up the new mode's data at the next Prepare.
    currentMode_ = std::clamp(mode, 0, kModeCount - 1);
}

StatusRecordBytes DeviceSimulator::StatusRecord() const {
    return ModelStatusRecord(model_, currentMode_);
}

} // namespace kovl
