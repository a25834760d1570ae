/*
 * Turns the load figure stored for a winch in a cycle record into a load, by taking that
 * percentage of the capacity the cycle's mode gives for the winch. RegisteredLoadText first turns
 * away a winch number or figure that has no load to print, then looks for a channel pair across
 * the modes, and Capacity picks the channel or pair that applies.
 */
#include "reports/registered_load.h"

#include <algorithm>
#include <optional>

namespace kovl {
namespace {

// Whether the pair is formed may come from another mode, but the capacity itself is read from this
// one. An empty result means no case matched the channels in use.
std::optional<float> Capacity(const ModeRecord& mode, bool pair1, int winch) {
    const auto used = [&](int channel) {
        return mode.channelAlone[static_cast<std::size_t>(channel - 1)] != 0;
    };
    const auto channel = [&](int k) {
        return mode.channelCapacities[static_cast<std::size_t>(k - 1)];
    };
    switch (winch) {
    case 1:
        if (pair1)
            return mode.pairCapacities[0];
        if (used(1))
            return channel(1);
        break;
    case 2:
        if (used(2))
            return channel(2);
        if (pair1 && used(3))
            return channel(3);
        if (pair1 && mode.flagsA.winch2IsPair)
            return mode.pairCapacities[1];
        break;
    case 3:
        // With the pair formed, channel 4 goes before channel 3: if both are used alone, winch 3
        // gets the capacity of channel 4.
        if (pair1 && used(3) && !used(4))
            return channel(3);
        if (pair1 && used(4))
            return channel(4);
        if (!pair1 && used(3))
            return channel(3);
        break;
    case 4:
        if (used(4))
            return channel(4);
        break;
    default:
        break;
    }
    return std::nullopt;
}

} // namespace

std::string RegisteredLoadText(const RingRecord& record, const std::array<ModeRecord, 4>& modes,
                               int winch, const LocaleFormat& locale) {
    if (winch < 1 || winch > 4)
        return kNoRegisteredLoad;
    const std::uint8_t percent = record.winchLoad[static_cast<std::size_t>(winch - 1)];
    if (percent == 0)
        return kNoRegisteredLoad;
    const bool pair1 = std::any_of(modes.begin(), modes.end(),
                                   [](const ModeRecord& m) { return m.flagsA.winch1IsPair; });
    const ModeRecord& mode = modes[static_cast<std::size_t>(RecordModeNumber(record) - 1)];
    const std::optional<float> capacity = Capacity(mode, pair1, winch);
    if (!capacity)
        return kNoRegisteredLoad;
    // For example, a stored 50 with a capacity of 8 gives 4.
    return FormatGrouped(percent * 0.01 * static_cast<double>(*capacity), locale);
}

} // namespace kovl
