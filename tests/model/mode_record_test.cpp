/*
 * Checks the conversion between one mode's settings page and a ModeRecord, in both directions.
 * Most tests build a page by hand, decode it and compare fields, or fill a record, encode it and
 * compare bytes at fixed offsets. Encoding writes into an existing page, so the tests also pin
 * down which bits and bytes of that page must survive. The last test covers the equipment labels
 * and the mapping from mode number to page.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>

#include "model/bytes.h"
#include "model/mode_record.h"
#include "model/recorder_image.h"
#include "tests/model/page_fixture.h"

namespace kovl {
namespace {

using test::FilledPage;
using test::Page;

// A default-constructed record must equal a decoded page of zeros, so the defaults in ModeRecord
// have to stay all zero. Index 0 of each label table is therefore what a blank page displays.
TEST(ModeRecord, ZeroPageDecodesToTheEmptyMode) {
    const ModeRecord record = DecodeModeRecord(FilledPage(0));
    EXPECT_EQ(record, ModeRecord{});
    EXPECT_EQ(EquipmentLabel(record.equipmentType), "0 - Специальный");
    EXPECT_EQ(kRelayControlLabels[static_cast<std::size_t>(record.relayControl)], "Своим реле");
    EXPECT_EQ(kWeighingModeLabels[static_cast<std::size_t>(record.weighingMode)], "Миди");
    EXPECT_FALSE(ModeInUse(record));
}

// Signed bytes must be sign-extended, and must encode back to the same byte.
struct SignedByteCase {
    const char* name;
    std::size_t offset;
    std::uint8_t byte;
    // Kept as int so the comparison happens after widening: a field read as unsigned would give
    // 252 for 0xFC instead of 252 - 256 = -4.
    int expected;
    std::function<int(const ModeRecord&)> field;
};

TEST(ModeRecord, SignedBytesAreSignExtendedAndWrittenBack) {
    // The rows cover the edges of the signed range as well as ordinary values: 0x80 is -128, 0x9C
    // is 156 - 256 = -100, and 0x5F stays 95 because its top bit is clear.
    const SignedByteCase cases[] = {
        {"equipment none", 0, 0xFF, -1, [](const ModeRecord& r) { return r.equipmentType; }},
        {"slack stop winch 1", 38, 0xFC, -4, [](const ModeRecord& r) { return r.slackStop[0]; }},
        {"slack stop winch 4", 41, 0x9C, -100, [](const ModeRecord& r) { return r.slackStop[3]; }},
        {"zero drift down", 46, 0xFC, -4, [](const ModeRecord& r) { return r.zeroDriftDown; }},
        {"extra threshold", 49, 0x83, -125, [](const ModeRecord& r) { return r.extraThreshold; }},
        {"sound threshold", 50, 0x5F, 95, [](const ModeRecord& r) { return r.soundThreshold; }},
        {"cycle start 128", 44, 0x80, -128, [](const ModeRecord& r) { return r.cycleStart; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All other bytes are zero, so the whole-page comparison at the end also catches an
        // encoder that writes the value to a second place.
        Page page = FilledPage(0);
        page[c.offset] = c.byte;
        const ModeRecord record = DecodeModeRecord(page);
        EXPECT_EQ(c.field(record), c.expected);
        Page out = FilledPage(0);
        EncodeModeRecord(record, out);
        EXPECT_EQ(out, page);
    }
}

// Each field lands at its own offset, floats on odd offsets included.
TEST(ModeRecord, FieldsSitAtTheirOffsets) {
    // Array elements get distinct values, so two swapped elements cannot pass unnoticed.
    ModeRecord r;
    r.relayControl = 1;
    r.craneCapacity = 32.0f;
    r.channelCapacities = {1.5f, 2.5f, 3.5f, 4.5f};
    r.pairCapacities = {10.0f, 20.0f};
    r.prelimStop = 90;
    r.liftEnable = 91;
    r.speedReduction = {11, 12, 13, 14};
    r.centreShift = 30;
    r.skewStop = 31;
    r.cycleEnd = 5;
    r.zeroDriftUp = 6;
    r.loweringLoad = 80;
    r.channelAlone = {0, 1, 0, 2};
    r.deviceWeights = {0.25f, 0.5f, 0.75f, 1.0f};
    r.weighingMode = 1;
    // These are deviceWeights as percentages of craneCapacity, e.g. 0.25 / 32 * 100 = 0.78125. The
    // record carries them as separate values and they are stored as given. All are exact in
    // binary, which lets the final comparison use plain equality.
    r.deviceWeightShares = {0.78125f, 1.5625f, 2.34375f, 3.125f};

    Page page = FilledPage(0);
    EncodeModeRecord(r, page);
    EXPECT_EQ(page[1], 1);
    EXPECT_FLOAT_EQ(ReadF32(page, 2), 32.0f);
    // Array elements are four bytes apart: channelCapacities starts at 6, so element 1 is at 10
    // and element 3 at 18. pairCapacities follows at 22 and 26.
    EXPECT_FLOAT_EQ(ReadF32(page, 10), 2.5f);
    EXPECT_FLOAT_EQ(ReadF32(page, 18), 4.5f);
    EXPECT_FLOAT_EQ(ReadF32(page, 26), 20.0f);
    EXPECT_EQ(page[30], 90);
    EXPECT_EQ(page[33], 91);
    EXPECT_EQ(page[34], 11);
    EXPECT_EQ(page[37], 14);
    EXPECT_EQ(page[42], 30);
    EXPECT_EQ(page[43], 31);
    EXPECT_EQ(page[45], 5);
    EXPECT_EQ(page[47], 6);
    EXPECT_EQ(page[48], 80);
    EXPECT_EQ(page[55], 1);
    EXPECT_EQ(page[57], 2);
    EXPECT_FLOAT_EQ(ReadF32(page, 62), 0.5f);
    EXPECT_EQ(page[74], 1);
    EXPECT_FLOAT_EQ(ReadF32(page, 75), 0.78125f);
    EXPECT_FLOAT_EQ(ReadF32(page, 87), 3.125f);
    // The whole-record comparison also covers elements whose offsets are not checked above, such
    // as channelCapacities[0] and pairCapacities[0].
    EXPECT_EQ(DecodeModeRecord(page), r);
}

// The bytes are little-endian, so 00 00 80 3F is 0x3F800000. Bytes 74 and 79 are non-zero on
// purpose: a read shifted up by one would see 00 80 3F 40, about 2.99, and one shifted down would
// pick up the weighing mode.
TEST(ModeRecord, FloatAtOddOffset75IsReadFromBytes75To78) {
    Page page = FilledPage(0);
    page[75] = 0x00;
    page[76] = 0x00;
    page[77] = 0x80;
    page[78] = 0x3F; // 1.0f
    page[74] = 0x01;
    page[79] = 0x40;
    const ModeRecord record = DecodeModeRecord(page);
    EXPECT_EQ(record.deviceWeightShares[0], 1.0f);
    EXPECT_EQ(record.weighingMode, 1);
}

// Which bit of which byte each owned flag is.
struct FlagCase {
    const char* name;
    std::size_t offset;
    int bit;
    // Returns a reference, so the same accessor sets the flag before encoding and reads it after
    // decoding.
    std::function<bool&(ModeRecord&)> flag;
};

TEST(ModeRecord, EachFlagOwnsExactlyItsBit) {
    // Bit 3 of byte 51, bit 6 of byte 52 and bit 4 of byte 53 have no row because no record field
    // holds them. A new flag needs a row here and a change to the masks in the two tests on
    // unowned bits below.
    const FlagCase cases[] = {
        {"skew control", 51, 0, [](ModeRecord& r) -> bool& { return r.flagsA.skewControl; }},
        {"prelim stop", 51, 1, [](ModeRecord& r) -> bool& { return r.flagsA.prelimStop; }},
        {"auto correction", 51, 2, [](ModeRecord& r) -> bool& { return r.flagsA.autoCorrection; }},
        {"slack sound", 51, 4, [](ModeRecord& r) -> bool& { return r.flagsA.slackSound; }},
        {"winch 1 pair", 51, 5, [](ModeRecord& r) -> bool& { return r.flagsA.winch1IsPair; }},
        {"winch 2 pair", 51, 6, [](ModeRecord& r) -> bool& { return r.flagsA.winch2IsPair; }},
        {"in use", 51, 7, [](ModeRecord& r) -> bool& { return r.flagsA.inUse; }},
        {"joint winches", 52, 0, [](ModeRecord& r) -> bool& { return r.flagsB.jointWinches; }},
        {"current modules", 52, 1, [](ModeRecord& r) -> bool& { return r.flagsB.currentModules; }},
        {"per channel", 52, 2, [](ModeRecord& r) -> bool& { return r.flagsB.currentPerChannel; }},
        {"per crane", 52, 3, [](ModeRecord& r) -> bool& { return r.flagsB.currentPerCrane; }},
        {"hold max", 52, 4, [](ModeRecord& r) -> bool& { return r.flagsB.holdMaxLoad; }},
        {"no alarm", 52, 5, [](ModeRecord& r) -> bool& { return r.flagsB.noAlarmAtPowerOn; }},
        {"input block", 52, 7, [](ModeRecord& r) -> bool& { return r.flagsB.inputBlock; }},
        {"extra indicators", 53, 0,
         [](ModeRecord& r) -> bool& { return r.flagsC.extraIndicators; }},
        {"show channels", 53, 1,
         [](ModeRecord& r) -> bool& { return r.flagsC.indicatorsShowChannels; }},
        {"external block", 53, 2,
         [](ModeRecord& r) -> bool& { return r.flagsC.inputBlockExternal; }},
        {"spreader", 53, 3, [](ModeRecord& r) -> bool& { return r.flagsC.spreaderSingleWinch; }},
        {"mode switch", 53, 5, [](ModeRecord& r) -> bool& { return r.flagsC.modeSwitch; }},
        {"invert slack", 53, 6, [](ModeRecord& r) -> bool& { return r.flagsC.invertSlackRelay; }},
        {"invert speed", 53, 7, [](ModeRecord& r) -> bool& { return r.flagsC.invertSpeedRelay; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModeRecord record;
        c.flag(record) = true;
        Page page = FilledPage(0);
        EncodeModeRecord(record, page);
        // Looks at all three flag bytes, so a flag that lands in the wrong byte, or sets a second
        // bit, fails as well as one that is missing.
        for (std::size_t offset = 51; offset <= 53; ++offset)
            EXPECT_EQ(page[offset], offset == c.offset ? (1U << c.bit) : 0U) << offset;

        // Decoding starts from a hand-made byte, not from the encoder's output. Otherwise the same
        // wrong bit in both directions would cancel out.
        Page set = FilledPage(0);
        set[c.offset] = static_cast<std::uint8_t>(1U << c.bit);
        ModeRecord decoded = DecodeModeRecord(set);
        EXPECT_TRUE(c.flag(decoded));
    }
}

TEST(ModeRecord, ModeInUseFollowsFlagsABit7) {
    Page page = FilledPage(0);
    page[51] = 0x80;
    EXPECT_TRUE(ModeInUse(DecodeModeRecord(page)));
    // Every bit except 7 is set, so no other flag may make the mode count as in use.
    page[51] = 0x7F;
    EXPECT_FALSE(ModeInUse(DecodeModeRecord(page)));
}

// The editor clears every owned flag: the unowned bits and the page's tail must stay.
TEST(ModeRecord, UnownedBitsAndPageTailSurviveAnEdit) {
    Page page = FilledPage(0xFF);
    ModeRecord record = DecodeModeRecord(page);
    record.flagsA = {};
    record.flagsB = {};
    record.flagsC = {};
    record.craneCapacity = 25.0f;
    // Encodes into the page that was decoded, because the unowned bits live in the page and not in
    // the record. Encoding into a fresh page would lose them.
    EncodeModeRecord(record, page);
    // What remains is just the unowned bit of each byte: bit 3, bit 6 and bit 4.
    EXPECT_EQ(page[51], 0x08);
    EXPECT_EQ(page[52], 0x40);
    EXPECT_EQ(page[53], 0x10);
    for (std::size_t i = kModeRecordSize; i < kPageSize; ++i)
        ASSERT_EQ(page[i], 0xFF) << i;
}

TEST(ModeRecord, DecodeEncodeOfAnyPageIsIdentity) {
    Page page;
    // Multiplying by 37 modulo 256 gives different values to bytes less than 256 apart, so shifted
    // or swapped fields show up. The sequence starts 11, 48, 85.
    for (std::size_t i = 0; i < page.size(); ++i)
        page[i] = static_cast<std::uint8_t>(i * 37 + 11);
    // The target starts as zeros, so unowned bits come out clear and are put back from the source
    // before comparing. For example page[51] is 51 * 37 + 11 = 1898, which is 0x6A modulo 256 and
    // has bit 3 set.
    Page out = FilledPage(0);
    EncodeModeRecord(DecodeModeRecord(page), out);
    // Only the unowned bits and the tail are not the record's to reproduce.
    out[51] = static_cast<std::uint8_t>(out[51] | (page[51] & 0x08));
    out[52] = static_cast<std::uint8_t>(out[52] | (page[52] & 0x40));
    out[53] = static_cast<std::uint8_t>(out[53] | (page[53] & 0x10));
    // Compares bytes, not records: arbitrary bytes may form a NaN, which is unequal even to
    // itself.
    for (std::size_t i = 0; i < kModeRecordSize; ++i)
        EXPECT_EQ(out[i], page[i]) << i;
}

TEST(ModeRecord, EquipmentLabelsAndModePages) {
    EXPECT_EQ(EquipmentLabel(8), "8 - Штанга штыревого крана");
    // -1 is what byte 0xFF decodes to, so it must give an empty label instead of indexing the
    // table.
    EXPECT_EQ(EquipmentLabel(-1), "");
    EXPECT_EQ(EquipmentLabel(9), "");
    for (int mode = 1; mode <= kModeCount; ++mode)
        EXPECT_EQ(ModePage(mode), static_cast<std::size_t>(mode));
    // Out-of-range numbers must not land on page 0 or page 5.
    EXPECT_EQ(ModePage(0), 1u);
    EXPECT_EQ(ModePage(5), 4u);
}

} // namespace
} // namespace kovl
