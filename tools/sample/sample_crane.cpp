/*
 * Builds the sample crane's table of modes once and hands out that same constant object to every
 * caller. Each mode's channel and winch loads are worked out from its crane capacity.
 */
#include "tools/sample/sample_crane.h"

namespace kovl {

namespace {

SampleMode HookMode(int craneTenths, int auxTenths, int usagePerMille) {
    SampleMode mode;
    mode.inUse = true;
    mode.equipment = 1; // hook
    mode.craneTenths = craneTenths;
    // 250 tenths (25.0 t) puts 125 on each of the first two channels; the auxiliary load stands
    // alone on the third.
    mode.channelTenths = {craneTenths / 2, craneTenths / 2, auxTenths, 0};
    mode.pairTenths = {craneTenths, 0};
    mode.pairWinch = {true, false};
    mode.channelOwn = {false, false, true, false};
    mode.deviceHundredths = {35, 12, 0, 0};
    mode.winchCount = 2;
    mode.winchTenths = {craneTenths, auxTenths, 0, 0};
    mode.winchChannels = {{{0, 1}, {2, -1}, {-1, -1}, {-1, -1}}};
    mode.usagePerMille = usagePerMille;
    return mode;
}

SampleMode GrabMode(int craneTenths, int usagePerMille) {
    SampleMode mode;
    mode.inUse = true;
    mode.equipment = 3; // two-rope grab
    mode.craneTenths = craneTenths;
    mode.channelTenths = {craneTenths / 2, craneTenths / 2, 0, 0};
    mode.channelOwn = {true, true, false, false};
    mode.deviceHundredths = {45, 45, 0, 0};
    mode.winchCount = 2;
    mode.winchTenths = {craneTenths / 2, craneTenths / 2, 0, 0};
    mode.winchChannels = {{{0, -1}, {1, -1}, {-1, -1}, {-1, -1}}};
    mode.jointWinches = true;
    mode.usagePerMille = usagePerMille;
    return mode;
}

SampleCrane MakeLayout() {
    SampleCrane crane;
    // The shares add up to the whole: 650 + 250 + 100 = 1000 per mille.
    crane.modes[0] = HookMode(250, 50, 650); // on outriggers
    crane.modes[1] = HookMode(160, 50, 250); // reduced boom reach
    crane.modes[2] = GrabMode(60, 100);
    // Zero is a valid channel, so the default would tie unused winches to the first one.
    for (auto& winch : crane.modes[kSampleUnusedMode].winchChannels)
        winch = {-1, -1};
    return crane;
}

} // namespace

const SampleCrane& SampleCraneLayout() {
    static const SampleCrane crane = MakeLayout();
    return crane;
}

} // namespace kovl
