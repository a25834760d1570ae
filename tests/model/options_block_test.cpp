/*
 * Checks the options page: first the small codings for port speed, relay output and interval, then
 * the whole OptionsRecord. The layout test changes one entry at a time and compares the encoded
 * page with an unchanged one, which shows both the right offset and the absence of stray writes.
 * Other tests cover what decoding normalises, what encoding keeps from the page it writes into,
 * and which fields the defaults replace.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/bytes.h"
#include "model/options_block.h"
#include "model/recorder_image.h"

namespace kovl {
namespace {

using Page = std::array<std::uint8_t, kPageSize>;

struct SpeedCase {
    const char* name;
    SpeedOrder order;
    std::uint8_t byte;
    // The setting shown before decoding; its speed index is kept when the byte has no speed bit
    // set.
    SpeedSetting previous;
    bool on;
    int baud;
};

TEST(OptionsSpeed, DecodesBitsInAscendingOrderLaterWins) {
    // Bit 0 is the switch and bits 1 to 5 select speed index 0 to 4. 0x0A sets bits 1 and 3, so
    // index 0 is replaced by index 2, which is 19200 for a port. The same index means different
    // speeds in the two orders: index 0 is 9600 for RS-232 and 4800 for a port. Without an index
    // the speed is 0.
    const SpeedCase cases[] = {
        {"rs232 on 9600", SpeedOrder::Rs232, 0x03, {false, 2}, true, 9600},
        {"port on 4800", SpeedOrder::Port, 0x03, {false, 2}, true, 4800},
        {"bits 1 and 3, later wins", SpeedOrder::Port, 0x0A, {false, 0}, false, 19200},
        {"rs232 bit 5 is 4800", SpeedOrder::Rs232, 0x21, {false, 0}, true, 4800},
        {"port bit 5 is 115200", SpeedOrder::Port, 0x20, {true, 0}, false, 115200},
        {"no speed bit keeps previous", SpeedOrder::Rs232, 0x01, {false, 3}, true, 115200},
        {"no speed bit, no previous", SpeedOrder::Port, 0x00, {true, -1}, false, 0},
        {"bits 6 and 7 are no speed", SpeedOrder::Port, 0xC0, {false, 1}, false, 9600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SpeedSetting s = DecodeSpeed(c.byte, c.previous);
        EXPECT_EQ(s.on, c.on);
        EXPECT_EQ(SpeedBaud(c.order, s.speedIndex), c.baud);
    }
}

TEST(OptionsSpeed, EncodesSwitchAndOneSpeedBit) {
    // Index 4 sets bit 5, so together with the switch bit the byte is 0x20 + 0x01.
    EXPECT_EQ(EncodeSpeed({true, 4}), 0x21); // RS-232 on at 4800
    EXPECT_EQ(EncodeSpeed({false, 0}), 0x02);
    EXPECT_EQ(EncodeSpeed({true, -1}), 0x01);
    // Index 5 would fall on bit 6, which is not a speed bit, so like -1 it sets none.
    EXPECT_EQ(EncodeSpeed({false, 5}), 0x00);
    EXPECT_EQ(DecodeSpeed(EncodeSpeed({true, 3}), {false, 0}), (SpeedSetting{true, 3}));
}

TEST(OptionsOutput, LowestSetBitSelectsTheRelay) {
    // 0x06 has bits 1 and 2 set and yields 1. 0xFF is an exception to the lowest-bit rule: it
    // means no relay, just as 0x00 does.
    const std::pair<std::uint8_t, int> cases[] = {{0x04, 2}, {0x00, -1}, {0xFF, -1}, {0x06, 1},
                                                  {0x01, 0}, {0x80, 7},  {0x10, 4}};
    for (const auto& [mask, index] : cases)
        EXPECT_EQ(DecodeOutput(mask), index) << int{mask};
    // The decoded index counts from 0 and the names from 1, hence index 2 and "Out 3".
    EXPECT_EQ(kRelayOutputNames[static_cast<std::size_t>(DecodeOutput(0x04))], "Out 3");
    EXPECT_EQ(EncodeOutput(4), 0x10);
    EXPECT_EQ(EncodeOutput(-1), 0x00);
    EXPECT_EQ(EncodeOutput(8), 0x00);
}

TEST(OptionsInterval, HundredMillisecondStepsBothWays) {
    EXPECT_EQ(IntervalMsToByte(100), 1);
    EXPECT_EQ(IntervalMsToByte(5000), 50);
    // The division drops the remainder, so 250 ms is stored as 2 steps and comes back as 200 ms.
    EXPECT_EQ(IntervalMsToByte(250), 2);
    EXPECT_EQ(IntervalByteToMs(IntervalMsToByte(250)), 200);
    EXPECT_EQ(IntervalMsToByte(30000), 255); // clamped, not wrapped
    EXPECT_EQ(IntervalMsToByte(-100), 0);
    EXPECT_EQ(IntervalByteToMs(50), 5000);
}

// Each row changes one field of a decoded record: the encoder must put it at its offset,
// and decoding the page must give back the changed record.
struct LayoutCase {
    const char* name;
    std::function<void(OptionsRecord&)> change;
    std::size_t offset;
    std::vector<std::uint8_t> bytes;
};

TEST(OptionsBlock, FieldsSitAtTheirOffsets) {
    // Multi-byte values are little-endian: 10000 is 0x2710, stored as 10 27. Names are stored one
    // byte per letter in Windows-1251, padded with zeros to eight bytes; an eight-letter name
    // fills the field and has no terminator.
    const LayoutCase cases[] = {
        {"input 16", [](OptionsRecord& r) { r.inputs[15] = 18; }, 15, {18}},
        {"output 15", [](OptionsRecord& r) { r.outputs[14] = 0x80; }, 30, {0x80}},
        {"poll 10000", [](OptionsRecord& r) { r.pollIntervalMs = 10000; }, 31, {0x10, 0x27}},
        {"rs232 on 4800",
         [](OptionsRecord& r) {
             r.rs232 = {true, 4};
         },
         33,
         {0x21}},
        {"supervision",
         [](OptionsRecord& r) {
             // 0x82 is bits 1 and 7, which fits mechanisms in the low four bits and winches in the
             // high four.
             r.mechanismSupervised[1] = true;
             r.winchSupervised[3] = true;
         },
         34,
         {0x82}},
        {"switches",
         [](OptionsRecord& r) {
             r.winchControl = true;
             r.modbusInLin = true;
         },
         35,
         {0x0A}},
        {"weight 4",
         [](OptionsRecord& r) { r.mechanismWeights[3] = 1.0f; },
         48,
         {0x00, 0x00, 0x80, 0x3F}},
        {"capacity 1",
         [](OptionsRecord& r) { r.mechanismCapacities[0] = 2.0f; },
         52,
         {0x00, 0x00, 0x00, 0x40}},
        {"binding 2 to winch 3",
         [](OptionsRecord& r) { r.mechanismBindings[1] = 0x08; },
         69,
         {0x08}},
        {"prelim stop", [](OptionsRecord& r) { r.prelimStopSeconds = 7; }, 72, {7}},
        {"name 1 Кран",
         [](OptionsRecord& r) { r.mechanismNames[0] = "Кран"; },
         73,
         {0xCA, 0xF0, 0xE0, 0xED, 0, 0, 0, 0}},
        {"name 4 fills 8 bytes",
         [](OptionsRecord& r) { r.mechanismNames[3] = "Механизм"; },
         97,
         {0xCC, 0xE5, 0xF5, 0xE0, 0xED, 0xE8, 0xE7, 0xEC}},
        {"transmit interval", [](OptionsRecord& r) { r.transmitIntervalMs = 300; }, 105, {3}},
        {"rs232 protocol", [](OptionsRecord& r) { r.rs232Protocol = 1; }, 106, {1}},
        {"modbus rtu",
         [](OptionsRecord& r) {
             r.modbusRtu = {true, 2};
             r.modbusRtuAddress = 254;
         },
         107,
         {0x09, 254}},
        {"filters",
         [](OptionsRecord& r) {
             r.primaryFilter = 1;
             r.secondaryFilter = 255;
         },
         109,
         {1, 255}},
        {"com port",
         [](OptionsRecord& r) {
             // Covers the four bytes of a port in order: 5000 ms as 50 steps, the two plain
             // values, then the speed byte with the switch and index 0, 0x01 + 0x02 = 0x03.
             r.comPort = {5000, 2, 17, {true, 0}};
         },
         111,
         {50, 2, 17, 0x03}},
        {"lin port",
         [](OptionsRecord& r) {
             r.linPort = {100, 1, 9, {false, 4}};
         },
         115,
         {1, 1, 9, 0x20}},
    };
    Page zero{};
    const OptionsRecord base = DecodeOptionsBlock(zero);
    // The reference is an encoded page, not zeros, because a zero page does not encode back to
    // zeros: a missing speed bit decodes to index 0, which is written as 0x02.
    Page basePage{};
    EncodeOptionsBlock(base, basePage);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OptionsRecord record = base;
        c.change(record);
        Page page{};
        EncodeOptionsBlock(record, page);
        for (std::size_t i = 0; i < c.bytes.size(); ++i)
            EXPECT_EQ(page[c.offset + i], c.bytes[i]) << c.offset + i;
        for (std::size_t i = 0; i < page.size(); ++i) {
            if (i < c.offset || i >= c.offset + c.bytes.size()) {
                ASSERT_EQ(page[i], basePage[i]) << "stray write at " << i;
            }
        }
        EXPECT_EQ(DecodeOptionsBlock(page), record);
    }
}

// The same byte 0x03 must read as 9600 at offset 33 and as 4800 at 107 and 114, since RS-232 has
// its own speed order.
TEST(OptionsBlock, SpeedBytesDecodeByTheirOwnOrder) {
    Page page{};
    page[33] = 0x03;
    page[107] = 0x03;
    page[114] = 0x03;
    page[118] = 0x0A;
    const OptionsRecord r = DecodeOptionsBlock(page);
    EXPECT_TRUE(r.rs232.on);
    EXPECT_EQ(SpeedBaud(SpeedOrder::Rs232, r.rs232.speedIndex), 9600);
    EXPECT_EQ(SpeedBaud(SpeedOrder::Port, r.modbusRtu.speedIndex), 4800);
    EXPECT_TRUE(r.comPort.speed.on);
    EXPECT_EQ(SpeedBaud(SpeedOrder::Port, r.comPort.speed.speedIndex), 4800);
    EXPECT_EQ(SpeedBaud(SpeedOrder::Port, r.linPort.speed.speedIndex), 19200);
}

TEST(OptionsBlock, SpeedByteWithoutSpeedKeepsTheEditorsSelection) {
    Page page{};
    page[114] = 0x01;
    // The record passed as second argument supplies the speed index that the byte lacks. The
    // switch still comes from the byte, so off becomes on while index 3 stays.
    OptionsRecord shown;
    shown.comPort.speed = {false, 3};
    EXPECT_EQ(DecodeOptionsBlock(page, shown).comPort.speed, (SpeedSetting{true, 3}));
    // A fresh editor starts at the first speed of each list.
    EXPECT_EQ(SpeedBaud(SpeedOrder::Rs232, DecodeOptionsBlock(page).rs232.speedIndex), 9600);
    EXPECT_EQ(SpeedBaud(SpeedOrder::Port, DecodeOptionsBlock(page).comPort.speed.speedIndex), 4800);
}

TEST(OptionsBlock, NegativeInputIsShownAsUnusedAndWrittenBackAsZero) {
    Page page{};
    // 0xFF and 0x80 are -1 and -128 as signed bytes. Both become 0 on decoding, so saving the page
    // replaces them with 0.
    page[0] = 0xFF;
    page[7] = 0x80;
    page[8] = 19; // beyond the list: kept as is, the editor decides
    const OptionsRecord r = DecodeOptionsBlock(page);
    EXPECT_EQ(r.inputs[0], 0);
    EXPECT_EQ(InputFunctionName(r.inputs[0]), "Не используется");
    EXPECT_EQ(r.inputs[7], 0);
    EXPECT_EQ(r.inputs[8], 19);
    EncodeOptionsBlock(r, page);
    EXPECT_EQ(page[0], 0);
    EXPECT_EQ(page[7], 0);
    EXPECT_EQ(page[8], 19);
}

TEST(OptionsBlock, OutputMasksAreKeptAsStored) {
    Page page{};
    // Passing this mask through DecodeOutput and EncodeOutput would shrink it to 0x02, and 0xFF to
    // 0x00. The record holds the raw byte, so an unedited page keeps its masks.
    page[16] = 0x06;
    page[17] = 0xFF;
    Page out{};
    EncodeOptionsBlock(DecodeOptionsBlock(page), out);
    EXPECT_EQ(out[16], 0x06);
    EXPECT_EQ(out[17], 0xFF);
}

TEST(OptionsBlock, EditKeepsPreservedBitsAndPageTailAndClearsNameField) {
    Page page;
    page.fill(0xFF);
    OptionsRecord r = DecodeOptionsBlock(page);
    // These four switches are the low bits of byte 35. Clearing them must leave the high half as
    // it was in the page, giving 0xF0.
    r.mechanismControl = false;
    r.winchControl = false;
    r.externalInputBlock = false;
    r.modbusInLin = false;
    r.mechanismNames[0] = "Кран";
    r.mechanismNames[1] = "ABCDEFGHIJ";
    EncodeOptionsBlock(r, page);
    EXPECT_EQ(page[35], 0xF0);
    // The four bytes after the name must be zeroed; the 0xFF left from the old page would
    // otherwise read as extra letters.
    const std::array<std::uint8_t, 8> name = {0xCA, 0xF0, 0xE0, 0xED, 0, 0, 0, 0};
    for (std::size_t i = 0; i < name.size(); ++i)
        EXPECT_EQ(page[73 + i], name[i]) << 73 + i;
    EXPECT_EQ(DecodeOptionsBlock(page).mechanismNames[1], "ABCDEFGH");
    for (std::size_t i = kOptionsBlockSize; i < kPageSize; ++i)
        ASSERT_EQ(page[i], 0xFF) << i;
}

TEST(OptionsBlock, DefaultsSetInputsOutputsAndFilters) {
    OptionsRecord r;
    // Filled with values that differ from the defaults, so an entry that the defaults fail to set
    // shows up. The poll interval and the name are set to check that they are left alone.
    r.inputs.fill(9);
    r.outputs.fill(0x80);
    r.pollIntervalMs = 700;
    r.mechanismNames[2] = "Тележка";
    r = ApplyOptionsDefaults(r);

    // Eight values are listed for 16 inputs. The rest of the array is zero, so inputs 9 to 16 must
    // be reset as well.
    const std::array<std::int8_t, kInputCount> inputs = {0, 6, 3, 1, 2, 5, 0, 4};
    EXPECT_EQ(r.inputs, inputs);
    // Relay indices, with -1 for a function that drives no relay. Functions 5 to 8 share index 4,
    // so the assignment is not one to one.
    const std::array<int, kOutputFunctionCount> outputs = {0, 1, 2,  3,  4,  4,  4, 4,
                                                           5, 6, -1, -1, -1, -1, -1};
    for (std::size_t i = 0; i < kOutputFunctionCount; ++i)
        EXPECT_EQ(DecodeOutput(r.outputs[i]), outputs[i]) << kOutputFunctionNames[i];
    EXPECT_EQ(r.pollIntervalMs, 700);
    EXPECT_EQ(r.mechanismNames[2], "Тележка");

    Page page{};
    EncodeOptionsBlock(r, page);
    // Bytes 109 and 110 are the primary and secondary filter, and byte 72 is the preliminary stop
    // time in seconds.
    EXPECT_EQ(page[109], 16);
    EXPECT_EQ(page[110], 64);
    EXPECT_EQ(page[72], 2);
}

} // namespace
} // namespace kovl
