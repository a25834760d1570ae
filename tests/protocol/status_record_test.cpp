/*
 * Checks the conversion between the raw status record and its decoded form, and the texts drawn
 * from it. A record built byte by byte is decoded and compared field by field, then encoded again
 * and compared with the same bytes, so both directions are held to one layout. Further tests cover
 * input that is too short, the rule for showing the error number, its text and the labels of the
 * bits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "protocol/status_record.h"

namespace kovl {
namespace {

// A record laid out by hand at the documented offsets, every 16-bit value at an odd offset.
StatusRecordBytes HandBuiltRecord() {
    // Bytes not set below stay zero, so the middle ADC, current and load values must decode as 0,
    // and a read at a wrong offset stands out.
    StatusRecordBytes b{};
    // The low byte comes first: 0xE0, 0x2E is 0x2EE0 = 12000.
    const auto pair = [&b](std::size_t offset, std::uint8_t low, std::uint8_t high) {
        b[offset] = low;
        b[offset + 1] = high;
    };
    for (std::uint8_t i = 0; i < 8; ++i)
        b[i] = static_cast<std::uint8_t>(0x10 + i);
    b[8] = 2;             // mode 3
    pair(9, 0xE0, 0x2E);  // ADC 1 = 12000
    pair(15, 0xFF, 0xFF); // ADC 4 = 65535
    pair(17, 0xD2, 0x04); // indicator 1 = 12.34
    pair(19, 0x01, 0x00); // indicator 2 = 0.01
    // A signed value: 0xFF6A is 65386, and 65386 - 65536 = -150 hundredths.
    pair(21, 0x6A, 0xFF); // current module 1 = -1.50
    pair(27, 0x64, 0x00); // current module 4 = 1.00
    b[29] = 17;           // error number
    pair(30, 0x1A, 0x04); // load 1 = 10.50 %
    // The same two bytes as ADC 4, but read as signed: -1 rather than 65535.
    pair(36, 0xFF, 0xFF); // load 4 = -0.01 %
    return b;
}

TEST(StatusRecord, DecodesEveryFieldAtItsOffset) {
    const auto decoded = DecodeStatusRecord(HandBuiltRecord());
    ASSERT_TRUE(decoded.ok());
    const StatusRecord& r = decoded.value();
    EXPECT_EQ(r.inputs(), 0x10);
    EXPECT_EQ(r.signalBlockInputs(), 0x11);
    EXPECT_EQ(r.outputs(), 0x12);
    EXPECT_EQ(r.sounds1(), 0x13);
    EXPECT_EQ(r.sounds2(), 0x14);
    EXPECT_EQ(r.additional(), 0x15);
    EXPECT_EQ(r.errors1(), 0x16);
    EXPECT_EQ(r.errors2(), 0x17);
    EXPECT_EQ(r.currentMode, 2);
    EXPECT_EQ(r.adc, (std::array<std::uint16_t, 4>{12000, 0, 0, 65535}));
    EXPECT_EQ(r.indicator1, 1234);
    EXPECT_EQ(r.indicator2, 1);
    EXPECT_EQ(r.currentModules, (std::array<std::int16_t, 4>{-150, 0, 0, 100}));
    EXPECT_EQ(r.errorNumber, 17);
    EXPECT_EQ(r.sensorLoad, (std::array<std::int16_t, 4>{1050, 0, 0, -1}));
}

TEST(StatusRecord, TakesAWholeReplyButRefusesAShortRecord) {
    std::vector<std::uint8_t> reply(64, 0);
    reply[29] = 5;
    const auto fromReply = DecodeStatusRecord(reply);
    ASSERT_TRUE(fromReply.ok());
    EXPECT_EQ(fromReply.value().errorNumber, 5);

    // The decoded fields end at byte 37, yet 62 bytes are refused: the length is checked against
    // the whole record, not against the last field in use.
    EXPECT_FALSE(DecodeStatusRecord(ConstBytes(reply).first(62)).ok());
    EXPECT_FALSE(DecodeStatusRecord({}).ok());
}

TEST(StatusRecord, EncodesWhatItDecodesAndLeavesTheTailZero) {
    const auto original = HandBuiltRecord();
    const auto decoded = DecodeStatusRecord(original);
    ASSERT_TRUE(decoded.ok());
    const auto encoded = EncodeStatusRecord(decoded.value());
    // Exact equality is possible because the hand-built record is zero after byte 37, where the
    // encoder writes zeros as well.
    EXPECT_EQ(encoded, original);

    StatusRecord busy;
    // Load 4 fills bytes 36 and 37 with 0xFF, so a value running past its place would leave a
    // nonzero byte from 38 on.
    busy.sensorLoad = {-1, -1, -1, -1};
    busy.errorNumber = 0xFF;
    const auto bytes = EncodeStatusRecord(busy);
    EXPECT_TRUE(
        std::all_of(bytes.begin() + 38, bytes.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(StatusRecord, ErrorNumberShowsOnlyWithAnErrorBit) {
    const struct {
        std::uint8_t additional;
        std::uint8_t errors1;
        std::uint8_t errors2;
        bool shown;
    } cases[] = {
        {0x00, 0x00, 0x00, false}, {0xFF, 0x00, 0x00, false}, // additional states are not errors
        {0x00, 0x01, 0x00, true},  {0x00, 0x80, 0x00, true},
        {0x00, 0x00, 0x02, true},  {0x00, 0x00, 0x80, true}, // an unused bit still counts
    };
    for (const auto& c : cases) {
        StatusRecord r;
        r.bits[kStatusAdditional] = c.additional;
        r.bits[kStatusErrors1] = c.errors1;
        r.bits[kStatusErrors2] = c.errors2;
        // The number is the same nonzero one in each row, so the result depends on the bits alone.
        r.errorNumber = 9;
        EXPECT_EQ(ShowsErrorNumber(r), c.shown)
            << int(c.additional) << " " << int(c.errors1) << " " << int(c.errors2);
    }
}

TEST(StatusRecord, ErrorNumberTextIsDecimal) {
    StatusRecord r;
    r.errorNumber = 17;
    EXPECT_EQ(ErrorNumberText(r), "E-17");
    r.errorNumber = 255;
    EXPECT_EQ(ErrorNumberText(r), "E-255");
}

TEST(StatusRecord, ItemTextsFollowTheBitBytes) {
    EXPECT_EQ(StatusItems(kStatusSignalBlockInputs)[0], "Вход 1");
    EXPECT_EQ(StatusItems(kStatusOutputs)[7], "Выход 8");
    EXPECT_EQ(StatusItems(kStatusSounds1)[0], "Сингал 1");
    // Numbering carries on from the first sound byte: bit 7 of the second is 8 + 7 + 1 = 16.
    EXPECT_EQ(StatusItems(kStatusSounds2)[7], "Сингал 16");
    EXPECT_EQ(StatusItems(kStatusAdditional)[6], "Сигнал");
    EXPECT_EQ(StatusItems(kStatusErrors1)[3], "Ошибка БВС ");
    EXPECT_EQ(StatusItems(kStatusErrors2)[1], "Батарейка");
    // The bit bytes have the indices 0 to 7; one past them gives an empty text.
    EXPECT_EQ(StatusItems(8)[0], "");
}

} // namespace
} // namespace kovl
