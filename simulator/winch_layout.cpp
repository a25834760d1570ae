/*
 * Turns a mode's pair flags and capacities into an assignment of channels to winches, together
 * with the shares used to add channel loads up to winch and crane loads. ConfigurationOf picks one
 * of five arrangements, and LayoutWinches fills the layout for it in a single switch. The previous
 * layout is passed in because shares with a zero divisor are carried over from it.
 */
#include "simulator/winch_layout.h"

namespace kovl {

namespace {

// numerator / divisor, or the previous value when the divisor is zero.
float ShareOr(float numerator, float divisor, float previous) {
    return divisor != 0.0f ? numerator / divisor : previous;
}

void Assign(WinchLayout& layout, std::size_t channel, int winch) {
    layout.winchOfChannel[channel] = winch;
}

} // namespace

bool WinchLayout::winchAssigned(std::size_t winch) const {
    return channelCount(winch) > 0;
}

std::size_t WinchLayout::channelCount(std::size_t winch) const {
    std::size_t count = 0;
    // Compared as signed numbers, so the -1 of an unassigned channel matches no winch index.
    for (const int w : winchOfChannel)
        if (w == static_cast<int>(winch))
            ++count;
    return count;
}

WinchConfiguration ConfigurationOf(const ModeRecord& mode) {
    const bool pair1 = mode.flagsA.winch1IsPair;
    const bool pair2 = mode.flagsA.winch2IsPair;
    // The single spreader winch needs both pair flags as well as equipment type 6; with one pair
    // or none the spreader flag has no effect.
    if (pair1 && pair2)
        return mode.equipmentType == kSpreaderEquipment && mode.flagsC.spreaderSingleWinch
                   ? WinchConfiguration::SpreaderOneWinch
                   : WinchConfiguration::TwoPairs;
    if (pair1)
        return WinchConfiguration::FirstPairOnly;
    if (pair2)
        return WinchConfiguration::SecondPairOnly;
    return WinchConfiguration::NoPair;
}

WinchLayout LayoutWinches(const ModeRecord& mode, const WinchLayout& previous) {
    WinchLayout layout;
    layout.configuration = ConfigurationOf(mode);
    // Copied before the switch, because ShareOr takes its fallback from these arrays. Winch
    // numbers and capacities are not carried over: they start at kNoWinch and 0.
    layout.channelShare = previous.channelShare;
    layout.winchShare = previous.winchShare;
    const auto& cap = mode.channelCapacities;
    const float pair1 = mode.pairCapacities[0];
    const float pair2 = mode.pairCapacities[1];
    const float crane = mode.craneCapacity;
    for (std::size_t k = 0; k < kChannelCount; ++k)
        layout.channelInUse[k] = cap[k] > 0.0f;
    auto& a = layout.channelShare;
    auto& s = layout.winchShare;
    auto& capacity = layout.winchCapacity;

    switch (layout.configuration) {
    case WinchConfiguration::SpreaderOneWinch:
        for (std::size_t k = 0; k < kChannelCount; ++k) {
            Assign(layout, k, 0);
            // A 4 t channel under two pairs of 8 t gets 4 / 16 = 0.25.
            a[k] = ShareOr(cap[k], pair1 + pair2, a[k]);
        }
        capacity[0] = pair1 + pair2;
        s[0] = ShareOr(pair1 + pair2, crane, s[0]);
        break;
    case WinchConfiguration::TwoPairs:
        for (std::size_t k = 0; k < kChannelCount; ++k) {
            const bool first = k < 2;
            Assign(layout, k, first ? 0 : 1);
            a[k] = ShareOr(cap[k], first ? pair1 : pair2, a[k]);
        }
        capacity[0] = pair1;
        capacity[1] = pair2;
        s[0] = ShareOr(pair1, crane, s[0]);
        s[1] = ShareOr(pair2, crane, s[1]);
        break;
    case WinchConfiguration::FirstPairOnly:
        Assign(layout, 0, 0);
        Assign(layout, 1, 0);
        a[0] = ShareOr(cap[0], pair1, a[0]);
        a[1] = ShareOr(cap[1], pair1, a[1]);
        a[2] = 1.0f;
        a[3] = 1.0f;
        capacity[0] = pair1;
        s[0] = ShareOr(pair1, crane, s[0]);
        // Channels of 4, 4, 3 and 12.5 t with a pair of 8 t and a crane of 12.5 t give winch
        // capacities 8, 3 and 12.5 and crane shares 0.64, 0.24 and 1.
        for (std::size_t k = 2; k < kChannelCount; ++k) {
            const std::size_t winch = k - 1; // channel 3 -> winch 2, channel 4 -> winch 3
            if (!layout.channelInUse[k])
                continue;
            Assign(layout, k, static_cast<int>(winch));
            capacity[winch] = cap[k];
            s[winch] = ShareOr(cap[k], crane, s[winch]);
        }
        break;
    case WinchConfiguration::SecondPairOnly:
        // Channels 1 and 2 belong to no winch and are not in use.
        layout.channelInUse[0] = false;
        layout.channelInUse[1] = false;
        Assign(layout, 2, 1);
        Assign(layout, 3, 1);
        a[2] = ShareOr(cap[2], pair2, a[2]);
        a[3] = ShareOr(cap[3], pair2, a[3]);
        capacity[1] = pair2;
        s[1] = ShareOr(pair2, crane, s[1]);
        break;
    case WinchConfiguration::NoPair:
        for (std::size_t k = 0; k < kChannelCount; ++k) {
            a[k] = 1.0f;
            // An unused channel keeps kNoWinch, and the winch of the same index keeps capacity 0
            // and its previous crane share.
            if (!layout.channelInUse[k])
                continue;
            Assign(layout, k, static_cast<int>(k));
            capacity[k] = cap[k];
            s[k] = ShareOr(cap[k], crane, s[k]);
        }
        break;
    }
    return layout;
}

} // namespace kovl
