/*
 * Converts the options block between page bytes and an OptionsRecord, and fills in default
 * settings. Small codecs for speeds, relay outputs and intervals are shared by the block functions
 * and the port helpers. Decoding also takes the previous record, because a speed byte without a
 * speed bit does not say which speed was chosen. Encoding needs the page's earlier contents for
 * the upper bits of the global switches. The defaults functions work on a record only, so their
 * result reaches a page through EncodeOptionsBlock.
 */
#include "model/options_block.h"

#include <algorithm>
#include <utility>

#include "model/text_field.h"

namespace kovl {
namespace {

using namespace options_offsets;

// Two checks on the layout: the names must end exactly where the transmit interval begins, and the
// four bytes of the LIN port must end the block.
static_assert(kMechanismNames + kMechanismCount * kMechanismNameWidth == kTransmitInterval);
static_assert(kLinPort + 4 == kOptionsBlockSize);

// The two lists hold the same speeds in different order, so an index means nothing without its
// list: index 0 is 9600 here and 4800 for the ports.
constexpr std::array<int, kSpeedCount> kRs232Bauds = {9600, 19200, 38400, 115200, 4800};
constexpr std::array<int, kSpeedCount> kPortBauds = {4800, 9600, 19200, 38400, 115200};

// A port is four bytes: interval, protocol, address, switch and speed.
PortSettings ReadPort(ConstBytes p, std::size_t offset, const PortSettings& previous) {
    // Of the previous settings only the speed index can carry over; the other values come from the
    // page.
    PortSettings port;
    port.intervalMs = IntervalByteToMs(ReadU8(p, offset));
    port.protocol = ReadU8(p, offset + 1);
    port.address = ReadU8(p, offset + 2);
    port.speed = DecodeSpeed(ReadU8(p, offset + 3), previous.speed);
    return port;
}
void WritePort(MutableBytes p, std::size_t offset, const PortSettings& port) {
    WriteU8(p, offset, IntervalMsToByte(port.intervalMs));
    WriteU8(p, offset + 1, port.protocol);
    WriteU8(p, offset + 2, port.address);
    WriteU8(p, offset + 3, EncodeSpeed(port.speed));
}

} // namespace

// Bit 0 is the on switch and bit i + 1 selects speed index i, so 0x09 means on with index 2. The
// loop does not stop at a hit, so the highest selected speed wins. With no speed bit set, the
// previous index stays, but the previous switch state is ignored.
SpeedSetting DecodeSpeed(std::uint8_t byte, SpeedSetting previous) {
    SpeedSetting setting{GetBit(byte, 0), previous.speedIndex};
    for (int i = 0; i < kSpeedCount; ++i)
        if (GetBit(byte, i + 1))
            setting.speedIndex = i;
    return setting;
}

std::uint8_t EncodeSpeed(SpeedSetting setting) {
    std::uint8_t byte = WithBit(0, 0, setting.on);
    // An index out of range leaves only the switch bit. Decoding such a byte later falls back to
    // the previous index.
    if (setting.speedIndex >= 0 && setting.speedIndex < kSpeedCount)
        byte = WithBit(byte, setting.speedIndex + 1, true);
    return byte;
}

int SpeedBaud(SpeedOrder order, int index) {
    if (index < 0 || index >= kSpeedCount)
        return 0;
    const auto& bauds = order == SpeedOrder::Rs232 ? kRs232Bauds : kPortBauds;
    return bauds[static_cast<std::size_t>(index)];
}

// A mask with no bits or with all bits counts as not assigned. Otherwise the lowest set bit wins,
// so 0x0C gives 2. The final -1 covers masks whose only bits lie beyond the relay outputs.
int DecodeOutput(std::uint8_t mask) {
    if (mask == 0 || mask == 0xFF)
        return -1;
    for (int bit = 0; bit < static_cast<int>(kRelayOutputCount); ++bit)
        if (GetBit(mask, bit))
            return bit;
    return -1;
}

// Index -1 gives 0, which DecodeOutput turns back into -1.
std::uint8_t EncodeOutput(int index) {
    if (index < 0 || index >= static_cast<int>(kRelayOutputCount))
        return 0;
    return WithBit(0, index, true);
}

// Works in whole steps of 100 ms and drops the remainder: 250 becomes 2 and reads back as 200.
// Results are held to 0..255, so anything above 25500 ms is stored as 25500.
std::uint8_t IntervalMsToByte(int milliseconds) {
    return static_cast<std::uint8_t>(std::clamp(milliseconds / 100, 0, 255));
}

int IntervalByteToMs(std::uint8_t byte) {
    return int{byte} * 100;
}

std::string_view InputFunctionName(int code) {
    if (code < 0 || code >= static_cast<int>(kInputFunctionNames.size()))
        return {};
    return kInputFunctionNames[static_cast<std::size_t>(code)];
}

OptionsRecord DecodeOptionsBlock(ConstBytes p, const OptionsRecord& previous) {
    OptionsRecord r;
    // Negative codes, such as a byte of 0xFF read as -1, become 0, the code for an unused input.
    // Saving the record then writes 0 in their place.
    for (std::size_t i = 0; i < kInputCount; ++i)
        r.inputs[i] = std::max<std::int8_t>(ReadI8(p, kInputs + i), 0);
    // Kept as raw masks, so a mask with several bits is preserved; DecodeOutput reduces one to a
    // single index.
    for (std::size_t i = 0; i < kOutputFunctionCount; ++i)
        r.outputs[i] = ReadU8(p, kOutputs + i);
    r.pollIntervalMs = ReadU16(p, kPollInterval);
    r.rs232 = DecodeSpeed(ReadU8(p, kRs232), previous.rs232);

    // One byte serves both lists: mechanism bits start at bit 0 and winch bits at bit 4.
    const std::uint8_t supervision = ReadU8(p, kSupervision);
    for (std::size_t i = 0; i < kMechanismCount; ++i) {
        r.mechanismSupervised[i] = GetBit(supervision, static_cast<int>(i));
        r.winchSupervised[i] = GetBit(supervision, static_cast<int>(i) + 4);
    }
    const std::uint8_t switches = ReadU8(p, kGlobalSwitches);
    r.mechanismControl = GetBit(switches, 0);
    r.winchControl = GetBit(switches, 1);
    r.externalInputBlock = GetBit(switches, 2);
    r.modbusInLin = GetBit(switches, 3);

    // The mechanism data lies in separate runs and not as one struct per mechanism, so each run
    // has its own stride: 4 bytes for floats, 1 for bindings and the name width for names.
    for (std::size_t i = 0; i < kMechanismCount; ++i) {
        r.mechanismWeights[i] = ReadF32(p, kMechanismWeights + 4 * i);
        r.mechanismCapacities[i] = ReadF32(p, kMechanismCapacities + 4 * i);
        r.mechanismBindings[i] = ReadU8(p, kMechanismBindings + i);
        r.mechanismNames[i] =
            ReadTextField(p, kMechanismNames + kMechanismNameWidth * i, kMechanismNameWidth);
    }
    r.prelimStopSeconds = ReadU8(p, kPrelimStop);
    r.transmitIntervalMs = IntervalByteToMs(ReadU8(p, kTransmitInterval));
    r.rs232Protocol = ReadU8(p, kRs232Protocol);
    r.modbusRtu = DecodeSpeed(ReadU8(p, kModbusRtu), previous.modbusRtu);
    r.modbusRtuAddress = ReadU8(p, kModbusRtuAddress);
    r.primaryFilter = ReadU8(p, kPrimaryFilter);
    r.secondaryFilter = ReadU8(p, kSecondaryFilter);
    r.comPort = ReadPort(p, kComPort, previous.comPort);
    r.linPort = ReadPort(p, kLinPort, previous.linPort);
    return r;
}

void EncodeOptionsBlock(const OptionsRecord& r, MutableBytes p) {
    for (std::size_t i = 0; i < kInputCount; ++i)
        WriteI8(p, kInputs + i, r.inputs[i]);
    for (std::size_t i = 0; i < kOutputFunctionCount; ++i)
        WriteU8(p, kOutputs + i, r.outputs[i]);
    WriteU16(p, kPollInterval, r.pollIntervalMs);
    WriteU8(p, kRs232, EncodeSpeed(r.rs232));

    // Built from zero, so nothing of the old byte remains, unlike the switches byte below, which
    // starts from the page.
    std::uint8_t supervision = 0;
    for (std::size_t i = 0; i < kMechanismCount; ++i) {
        supervision = WithBit(supervision, static_cast<int>(i), r.mechanismSupervised[i]);
        supervision = WithBit(supervision, static_cast<int>(i) + 4, r.winchSupervised[i]);
    }
    WriteU8(p, kSupervision, supervision);
    std::uint8_t switches = ReadU8(p, kGlobalSwitches); // bits 4..7 are not ours
    switches = WithBit(switches, 0, r.mechanismControl);
    switches = WithBit(switches, 1, r.winchControl);
    switches = WithBit(switches, 2, r.externalInputBlock);
    switches = WithBit(switches, 3, r.modbusInLin);
    WriteU8(p, kGlobalSwitches, switches);

    for (std::size_t i = 0; i < kMechanismCount; ++i) {
        WriteF32(p, kMechanismWeights + 4 * i, r.mechanismWeights[i]);
        WriteF32(p, kMechanismCapacities + 4 * i, r.mechanismCapacities[i]);
        WriteU8(p, kMechanismBindings + i, r.mechanismBindings[i]);
        WriteTextField(p, kMechanismNames + kMechanismNameWidth * i, kMechanismNameWidth,
                       r.mechanismNames[i]);
    }
    WriteU8(p, kPrelimStop, r.prelimStopSeconds);
    WriteU8(p, kTransmitInterval, IntervalMsToByte(r.transmitIntervalMs));
    WriteU8(p, kRs232Protocol, r.rs232Protocol);
    WriteU8(p, kModbusRtu, EncodeSpeed(r.modbusRtu));
    WriteU8(p, kModbusRtuAddress, r.modbusRtuAddress);
    WriteU8(p, kPrimaryFilter, r.primaryFilter);
    WriteU8(p, kSecondaryFilter, r.secondaryFilter);
    WritePort(p, kComPort, r.comPort);
    WritePort(p, kLinPort, r.linPort);
}

// The record is taken by value, so the caller's copy changes only if the result is assigned back.
// The eight listed codes are followed by zeros, which clears earlier settings of the remaining
// inputs.
OptionsRecord ApplyInputDefaults(OptionsRecord r) {
    r.inputs = {0, 6, 3, 1, 2, 5, 0, 4}; // inputs 9..16 "Не используется"
    return r;
}

OptionsRecord ApplyOutputDefaults(OptionsRecord r) {
    // Relay output indices (0 = "Out 1") in offset order; -1 = not assigned.
    constexpr std::array<int, kOutputFunctionCount> kDefaults = {0, 1, 2,  3,  4,  4,  4, 4,
                                                                 5, 6, -1, -1, -1, -1, -1};
    // Several functions may share a relay: the entries at offsets 4 to 7 all get index 4, mask
    // 0x10. Entries of -1 are stored as 0.
    for (std::size_t i = 0; i < kOutputFunctionCount; ++i)
        r.outputs[i] = EncodeOutput(kDefaults[i]);
    return r;
}

OptionsRecord ApplyFilterDefaults(OptionsRecord r) {
    r.primaryFilter = 16;
    r.secondaryFilter = 64;
    r.prelimStopSeconds = 2;
    return r;
}

// The three steps set different fields, so their order does not matter. Ports, speeds, mechanisms
// and supervision keep the values they came with.
OptionsRecord ApplyOptionsDefaults(OptionsRecord r) {
    return ApplyFilterDefaults(ApplyOutputDefaults(ApplyInputDefaults(std::move(r))));
}

} // namespace kovl
