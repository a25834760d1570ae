/*
 * Converts a mode's settings between their packed bytes on a page and a ModeRecord.
 * DecodeModeRecord and EncodeModeRecord walk the same offset table in the same order, so a field
 * that is added or moved has to change in the table and in both functions. Decoding needs nothing
 * but the page, while encoding works in place: it merges flag bits into bytes already there, so
 * the target page must hold its earlier contents before the call. Values pass through without
 * range checks in either direction, which leaves lookups such as EquipmentLabel to cope with odd
 * numbers.
 */
#include "model/mode_record.h"

namespace kovl {
namespace {

// The fields follow each other without padding, so floats start at unaligned offsets such as 2 and
// 75. That is why each field is read and written by offset and the page is not overlaid with a
// struct.
constexpr std::size_t kEquipmentType = 0;
constexpr std::size_t kRelayControl = 1;
constexpr std::size_t kCraneCapacity = 2;
constexpr std::size_t kChannelCapacities = 6;
constexpr std::size_t kPairCapacities = 22;
constexpr std::size_t kPrelimStop = 30;
constexpr std::size_t kStopMeanLoad = 31;
constexpr std::size_t kStopPeakLoad = 32;
constexpr std::size_t kLiftEnable = 33;
constexpr std::size_t kSpeedReduction = 34;
constexpr std::size_t kSlackStop = 38;
constexpr std::size_t kCentreShift = 42;
constexpr std::size_t kSkewStop = 43;
constexpr std::size_t kCycleStart = 44;
constexpr std::size_t kCycleEnd = 45;
constexpr std::size_t kZeroDriftDown = 46;
constexpr std::size_t kZeroDriftUp = 47;
constexpr std::size_t kLoweringLoad = 48;
constexpr std::size_t kExtraThreshold = 49;
constexpr std::size_t kSoundThreshold = 50;
constexpr std::size_t kFlagsA = 51;
constexpr std::size_t kFlagsB = 52;
constexpr std::size_t kFlagsC = 53;
constexpr std::size_t kChannelAlone = 54;
constexpr std::size_t kDeviceWeights = 58;
constexpr std::size_t kWeighingMode = 74;
constexpr std::size_t kDeviceWeightShares = 75;
// Ties the table's end to the record size: 75 + 4 floats of 4 bytes = 91. It checks the last field
// only, so a wrong offset in the middle of the table would still compile.
static_assert(kDeviceWeightShares + 4 * 4 == kModeRecordSize);

// N comes from the destination array, so the array's length in ModeRecord decides how many bytes
// are read. The cast keeps the bit pattern: 0xFF becomes -1 in an int8_t array and stays 255 in a
// uint8_t one.
template <class T, std::size_t N>
void ReadBytes(ConstBytes page, std::size_t offset, std::array<T, N>& out) {
    for (std::size_t i = 0; i < N; ++i)
        out[i] = static_cast<T>(ReadU8(page, offset + i));
}
// Mirrors ReadBytes. The cast to an unsigned byte turns -1 back into 0xFF, so signed values
// survive a round trip.
template <class T, std::size_t N>
void WriteBytes(MutableBytes page, std::size_t offset, const std::array<T, N>& values) {
    for (std::size_t i = 0; i < N; ++i)
        WriteU8(page, offset + i, static_cast<std::uint8_t>(values[i]));
}

// Sets one bit of a page byte, leaving its other bits alone.
void PutBit(MutableBytes page, std::size_t offset, int bit, bool on) {
    // The byte is fetched from the page again on each call, so successive calls for one offset
    // build on each other. Setting bit 0 in 0x08 gives 0x09, and bit 3 survives.
    WriteU8(page, offset, WithBit(ReadU8(page, offset), bit, on));
}

} // namespace

std::string_view EquipmentLabel(int equipmentType) {
    // The sign is tested before the cast to size_t, which would turn -1 into a huge index. With
    // nine labels, 8 yields the last one and 9 an empty view.
    if (equipmentType < 0 || equipmentType >= static_cast<int>(kEquipmentLabels.size()))
        return {};
    return kEquipmentLabels[static_cast<std::size_t>(equipmentType)];
}

ModeRecord DecodeModeRecord(ConstBytes p) {
    ModeRecord r;
    r.equipmentType = ReadI8(p, kEquipmentType);
    r.relayControl = ReadI8(p, kRelayControl);
    r.craneCapacity = ReadF32(p, kCraneCapacity);
    ReadF32Array(p, kChannelCapacities, r.channelCapacities);
    ReadF32Array(p, kPairCapacities, r.pairCapacities);
    r.prelimStop = ReadI8(p, kPrelimStop);
    r.stopMeanLoad = ReadI8(p, kStopMeanLoad);
    r.stopPeakLoad = ReadI8(p, kStopPeakLoad);
    r.liftEnable = ReadI8(p, kLiftEnable);
    ReadBytes(p, kSpeedReduction, r.speedReduction);
    ReadBytes(p, kSlackStop, r.slackStop);
    r.centreShift = ReadI8(p, kCentreShift);
    r.skewStop = ReadI8(p, kSkewStop);
    r.cycleStart = ReadI8(p, kCycleStart);
    r.cycleEnd = ReadI8(p, kCycleEnd);
    r.zeroDriftDown = ReadI8(p, kZeroDriftDown);
    r.zeroDriftUp = ReadI8(p, kZeroDriftUp);
    r.loweringLoad = ReadI8(p, kLoweringLoad);
    r.extraThreshold = ReadI8(p, kExtraThreshold);
    r.soundThreshold = ReadI8(p, kSoundThreshold);

    // Bit 3 has no field and is dropped here, so a record alone cannot rebuild this byte. The
    // encoder takes the missing bit from the page.
    const std::uint8_t a = ReadU8(p, kFlagsA);
    r.flagsA.skewControl = GetBit(a, 0);
    r.flagsA.prelimStop = GetBit(a, 1);
    r.flagsA.autoCorrection = GetBit(a, 2);
    r.flagsA.slackSound = GetBit(a, 4);
    r.flagsA.winch1IsPair = GetBit(a, 5);
    r.flagsA.winch2IsPair = GetBit(a, 6);
    r.flagsA.inUse = GetBit(a, 7);

    // Bits 2 and 3 are read independently. If a page has both set, both bools become true and are
    // written back that way.
    const std::uint8_t b = ReadU8(p, kFlagsB);
    r.flagsB.jointWinches = GetBit(b, 0);
    r.flagsB.currentModules = GetBit(b, 1);
    r.flagsB.currentPerChannel = GetBit(b, 2);
    r.flagsB.currentPerCrane = GetBit(b, 3);
    r.flagsB.holdMaxLoad = GetBit(b, 4);
    r.flagsB.noAlarmAtPowerOn = GetBit(b, 5);
    r.flagsB.inputBlock = GetBit(b, 7);

    const std::uint8_t c = ReadU8(p, kFlagsC);
    r.flagsC.extraIndicators = GetBit(c, 0);
    r.flagsC.indicatorsShowChannels = GetBit(c, 1);
    r.flagsC.inputBlockExternal = GetBit(c, 2);
    r.flagsC.spreaderSingleWinch = GetBit(c, 3);
    r.flagsC.modeSwitch = GetBit(c, 5);
    r.flagsC.invertSlackRelay = GetBit(c, 6);
    r.flagsC.invertSpeedRelay = GetBit(c, 7);

    // Kept as raw bytes and not reduced to bools, so a non-zero value such as 5 is written back as
    // 5 and not as 1.
    ReadBytes(p, kChannelAlone, r.channelAlone);
    ReadF32Array(p, kDeviceWeights, r.deviceWeights);
    r.weighingMode = ReadI8(p, kWeighingMode);
    ReadF32Array(p, kDeviceWeightShares, r.deviceWeightShares);
    return r;
}

// Whole-byte fields are overwritten outright; only the three flag bytes depend on what the page
// held.
void EncodeModeRecord(const ModeRecord& r, MutableBytes p) {
    WriteI8(p, kEquipmentType, r.equipmentType);
    WriteI8(p, kRelayControl, r.relayControl);
    WriteF32(p, kCraneCapacity, r.craneCapacity);
    WriteF32Array(p, kChannelCapacities, r.channelCapacities);
    WriteF32Array(p, kPairCapacities, r.pairCapacities);
    WriteI8(p, kPrelimStop, r.prelimStop);
    WriteI8(p, kStopMeanLoad, r.stopMeanLoad);
    WriteI8(p, kStopPeakLoad, r.stopPeakLoad);
    WriteI8(p, kLiftEnable, r.liftEnable);
    WriteBytes(p, kSpeedReduction, r.speedReduction);
    WriteBytes(p, kSlackStop, r.slackStop);
    WriteI8(p, kCentreShift, r.centreShift);
    WriteI8(p, kSkewStop, r.skewStop);
    WriteI8(p, kCycleStart, r.cycleStart);
    WriteI8(p, kCycleEnd, r.cycleEnd);
    WriteI8(p, kZeroDriftDown, r.zeroDriftDown);
    WriteI8(p, kZeroDriftUp, r.zeroDriftUp);
    WriteI8(p, kLoweringLoad, r.loweringLoad);
    WriteI8(p, kExtraThreshold, r.extraThreshold);
    WriteI8(p, kSoundThreshold, r.soundThreshold);

    // The bit numbers here and in DecodeModeRecord must agree pair by pair. The compiler cannot
    // check that, and a mismatch would move a setting to another flag on the next save.
    PutBit(p, kFlagsA, 0, r.flagsA.skewControl);
    PutBit(p, kFlagsA, 1, r.flagsA.prelimStop);
    PutBit(p, kFlagsA, 2, r.flagsA.autoCorrection);
    PutBit(p, kFlagsA, 4, r.flagsA.slackSound);
    PutBit(p, kFlagsA, 5, r.flagsA.winch1IsPair);
    PutBit(p, kFlagsA, 6, r.flagsA.winch2IsPair);
    PutBit(p, kFlagsA, 7, r.flagsA.inUse);

    PutBit(p, kFlagsB, 0, r.flagsB.jointWinches);
    PutBit(p, kFlagsB, 1, r.flagsB.currentModules);
    PutBit(p, kFlagsB, 2, r.flagsB.currentPerChannel);
    PutBit(p, kFlagsB, 3, r.flagsB.currentPerCrane);
    PutBit(p, kFlagsB, 4, r.flagsB.holdMaxLoad);
    PutBit(p, kFlagsB, 5, r.flagsB.noAlarmAtPowerOn);
    PutBit(p, kFlagsB, 7, r.flagsB.inputBlock);

    PutBit(p, kFlagsC, 0, r.flagsC.extraIndicators);
    PutBit(p, kFlagsC, 1, r.flagsC.indicatorsShowChannels);
    PutBit(p, kFlagsC, 2, r.flagsC.inputBlockExternal);
    PutBit(p, kFlagsC, 3, r.flagsC.spreaderSingleWinch);
    PutBit(p, kFlagsC, 5, r.flagsC.modeSwitch);
    PutBit(p, kFlagsC, 6, r.flagsC.invertSlackRelay);
    PutBit(p, kFlagsC, 7, r.flagsC.invertSpeedRelay);

    WriteBytes(p, kChannelAlone, r.channelAlone);
    WriteF32Array(p, kDeviceWeights, r.deviceWeights);
    WriteI8(p, kWeighingMode, r.weighingMode);
    WriteF32Array(p, kDeviceWeightShares, r.deviceWeightShares);
}

// Looks at the stored bit alone. Changing the channel capacities in a record does not alter the
// answer until inUse is set as well.
bool ModeInUse(const ModeRecord& record) {
    return record.flagsA.inUse;
}

} // namespace kovl
