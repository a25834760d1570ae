/*
 * Request headers and data blocks are checked byte by byte, then parsed back. A header has ten
 * bytes: address, function, page low and high, sub-code, two bytes that often hold a length, CRC,
 * CR and LF. Writes are followed by a data block whose size must agree with that length. The
 * literal wire bytes guard against a builder and a parser that are wrong in the same way, which
 * parsing back alone wouldn't show.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/clock_record.h"
#include "protocol/crc8.h"
#include "protocol/request_frames.h"

namespace kovl {
namespace {

struct WireCase {
    const char* name;
    RequestHeader header;
    RequestHeader expected;
};

// The CRC in byte 7 is written out here, so a change to the CRC calculation fails this test even
// if building and parsing still agree.
TEST(RequestFrames, CommandsGiveTheKnownWireBytes) {
    const std::vector<WireCase> cases = {
        {"readiness",
         ReadinessRequest(),
         {0x0B, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0xA4, 0x0D, 0x0A}},
        {"whole-image read of page 0",
         ReadWholeImagePageRequest(0),
         {0x0B, 0x01, 0x00, 0x00, 0x00, 0x11, 0x02, 0x1A, 0x0D, 0x0A}},
        {"block read of page 6",
         ReadBlockPageRequest(6),
         {0x0B, 0x01, 0x06, 0x00, 0x00, 0x10, 0x02, 0x66, 0x0D, 0x0A}},
        {"keep-alive",
         KeepAliveRequest(),
         {0x0B, 0xAA, 0x00, 0x00, 0x00, 0x00, 0x00, 0x16, 0x0D, 0x0A}},
        {"status, monitoring",
         StatusRequestMonitoring(),
         {0x0B, 0x03, 0x00, 0x00, 0x00, 0x00, 0xA2, 0xD2, 0x0D, 0x0A}},
        {"status, service mode",
         StatusRequestService(),
         {0x0B, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x4C, 0x0D, 0x0A}},
        {"leave service mode",
         LeaveServiceModeCommand(),
         {0x0B, 0x05, 0x01, 0x00, 0x00, 0x00, 0x00, 0x5C, 0x0D, 0x0A}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.header, c.expected) << c.name;
}

// Bytes 5 and 6 are compared raw because they aren't a length in every command: service mode puts
// the action in byte 5 and its argument in byte 6.
struct FieldCase {
    const char* name;
    RequestHeader header;
    std::uint8_t function;
    std::uint16_t page;
    std::uint8_t subCode;
    std::uint8_t byte5;
    std::uint8_t byte6;
};

// Every command parses back (so its CRC and line end are in place) to the fields of the table.
TEST(RequestFrames, CommandsCarryTheirTableFields) {
    // Where bytes 5 and 6 are a length, the low byte comes first: 0x10, 0x02 is 528, a page; 0x11,
    // 0x02 is 529, with its CRC; 0x31, 0x02 is 561, with a 32-byte name as well. Block reads of
    // pages 0 and 4 carry zeros instead.
    const std::vector<FieldCase> cases = {
        {"clock read", ReadClockRequest(), 0x01, 0, 4, 0x00, 0x07},
        {"whole-image read of page 300", ReadWholeImagePageRequest(300), 0x01, 300, 0, 0x11, 0x02},
        {"whole-image read of the last page", ReadWholeImagePageRequest(745), 0x01, 745, 0, 0x11,
         0x02},
        {"block read of the normalisation page", ReadBlockPageRequest(0), 0x01, 0, 0, 0, 0},
        {"block read of mode 4", ReadBlockPageRequest(4), 0x01, 4, 0, 0, 0},
        {"block read of the options", ReadBlockPageRequest(5), 0x01, 5, 0, 0x10, 0x02},
        {"block read of the service page", ReadBlockPageRequest(7), 0x01, 7, 0, 0x10, 0x02},
        {"block read of the information text", ReadBlockPageRequest(23), 0x01, 23, 0, 0x10, 0x02},
        {"page write", WritePageRequest(22), 0x02, 22, 0, 0x11, 0x02},
        {"normalisation write", WriteNormalisationRequest(), 0x02, 0, 1, 0x31, 0x02},
        {"mode 3 write", WriteModeOrOptionsRequest(3), 0x02, 3, 2, 0x31, 0x02},
        {"options write", WriteModeOrOptionsRequest(5), 0x02, 5, 2, 0x31, 0x02},
        {"identification write", WriteIdentificationRequest(), 0x02, 6, 3, 0x31, 0x02},
        {"clock write", WriteClockRequest(), 0x02, 0, 4, 0x28, 0x00},
        {"nominal point of sensor 3", ServiceModeCommand(2, ServiceAction::TakeNominalPoint, 0x05),
         0x05, 0, 2, 2, 0x05},
        {"zero point of sensor 1", ServiceModeCommand(0, ServiceAction::TakeZeroPoint, 0x80), 0x05,
         0, 0, 1, 0x80},
        {"stay in service mode", ServiceModeCommand(3, ServiceAction::None, 0), 0x05, 0, 3, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.header[0], 0x0B) << c.name;
        EXPECT_EQ(c.header[8], 0x0D) << c.name;
        EXPECT_EQ(c.header[9], 0x0A) << c.name;
        const auto parsed = ParseRequestHeader(c.header);
        // A failed parse must end the test here, since the lines below dereference the result.
        ASSERT_TRUE(parsed.has_value()) << c.name;
        EXPECT_EQ(parsed->function, c.function) << c.name;
        EXPECT_EQ(parsed->page, c.page) << c.name;
        EXPECT_EQ(parsed->subCode, c.subCode) << c.name;
        EXPECT_EQ(parsed->lengthLow, c.byte5) << c.name;
        EXPECT_EQ(parsed->lengthHigh, c.byte6) << c.name;
    }
}

TEST(RequestFrames, PageTravelsLowByteFirst) {
    // 300 is 0x012C, so byte 2 holds 0x2C and byte 3 holds 0x01.
    const auto header = ReadWholeImagePageRequest(300);
    EXPECT_EQ(header[2], 0x2C);
    EXPECT_EQ(header[3], 0x01);
}

TEST(RequestFrames, WriteLengthFieldIsThePayloadPlusItsCrc) {
    const std::vector<std::uint8_t> page(528, 0x5A);
    const struct {
        const char* name;
        RequestHeader header;
        std::size_t blockSize;
    } cases[] = {
        {"page", WritePageRequest(0), PageDataBlock(page).size()},
        {"page and name", WriteNormalisationRequest(), PageWithNameDataBlock(page, "x").size()},
        {"clock", WriteClockRequest(),
         BuildDataBlock(EncodeClockWrite({2024, 5, 6, 7, 8, 9}, 2, "x")).size()},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseRequestHeader(c.header);
        ASSERT_TRUE(parsed.has_value()) << c.name;
        // The data block is the payload, its CRC, CR and LF.
        EXPECT_EQ(parsed->length() + 2u, c.blockSize) << c.name;
    }
}

TEST(RequestFrames, DataBlocksHaveTheirFixedLengthsAndTrailer) {
    std::vector<std::uint8_t> page(528);
    for (std::size_t i = 0; i < page.size(); ++i)
        page[i] = static_cast<std::uint8_t>(i * 7);

    const auto bare = PageDataBlock(page);
    // 528 data bytes, one CRC byte and two for the line end make 531.
    ASSERT_EQ(bare.size(), 531u);
    EXPECT_TRUE(std::equal(page.begin(), page.end(), bare.begin()));
    EXPECT_EQ(bare[528], Crc8(page));
    EXPECT_EQ(bare[529], 0x0D);
    EXPECT_EQ(bare[530], 0x0A);

    const auto named = PageWithNameDataBlock(page, "Petrov");
    // The name field takes bytes 528 to 559, which moves the CRC to 560 and the total to 563.
    ASSERT_EQ(named.size(), 563u);
    EXPECT_TRUE(std::equal(page.begin(), page.end(), named.begin()));
    EXPECT_EQ(std::string(named.begin() + 528, named.begin() + 534), "Petrov");
    // "Petrov" fills six of the 32 bytes; the zero after it belongs to the padding.
    EXPECT_EQ(named[534], 0);
    // The CRC covers the page and the name together, so a new name changes it even when the page
    // is the same.
    EXPECT_EQ(named[560], Crc8(ConstBytes(named).first(560)));
    EXPECT_EQ(named[561], 0x0D);
    EXPECT_EQ(named[562], 0x0A);

    const auto clock = BuildDataBlock(EncodeClockWrite({2024, 1, 2, 3, 4, 5}, 3, "Petrov"));
    EXPECT_EQ(clock.size(), 42u);
}

TEST(RequestFrames, AShortPageSpanIsZeroFilledNotOverread) {
    // Half a page still gives a full-size block: bytes 264 to 527 are zeros, so the length
    // announced in the header stays true.
    const std::vector<std::uint8_t> half(264, 0xFF);
    const auto block = PageDataBlock(half);
    ASSERT_EQ(block.size(), 531u);
    EXPECT_EQ(block[263], 0xFF);
    EXPECT_EQ(block[264], 0x00);
    EXPECT_EQ(block[527], 0x00);
}

TEST(AdjusterNameField, IsWindows1251CutTo32BytesAndZeroPadded) {
    // The text arrives as UTF-8, two bytes for each of these letters, and leaves as one byte per
    // letter.
    const auto shortName = AdjusterNameField("Иванов");
    const std::array<std::uint8_t, 6> ivanov = {0xC8, 0xE2, 0xE0, 0xED, 0xEE, 0xE2};
    EXPECT_TRUE(std::equal(ivanov.begin(), ivanov.end(), shortName.begin()));
    EXPECT_TRUE(
        std::all_of(shortName.begin() + 6, shortName.end(), [](std::uint8_t b) { return b == 0; }));

    // 40 Cyrillic letters are 80 bytes of UTF-8 but 40 of Windows-1251: the cut keeps 32 letters.
    std::string longName;
    for (int i = 0; i < 40; ++i)
        longName += "Ж";
    const auto cut = AdjusterNameField(longName);
    // A name that fills the field has no zero after it, so a reader must stop at 32 bytes rather
    // than look for an end mark.
    EXPECT_TRUE(std::all_of(cut.begin(), cut.end(), [](std::uint8_t b) { return b == 0xC6; }));
}

TEST(ParseRequestHeader, RejectsAWrongCrcAndAShortHeader) {
    const auto good = ReadWholeImagePageRequest(6);
    ASSERT_TRUE(ParseRequestHeader(good).has_value());

    auto badCrc = good;
    badCrc[7] ^= 0x01;
    EXPECT_FALSE(ParseRequestHeader(badCrc).has_value());

    auto badPage = good;
    // Page 6 becomes 7 while the CRC still belongs to 6, so the change is caught.
    badPage[2] = 7;
    EXPECT_FALSE(ParseRequestHeader(badPage).has_value());

    // Nine bytes hold the CRC but lack the final LF; a header is accepted only when all ten are
    // there.
    EXPECT_FALSE(ParseRequestHeader(ConstBytes(good).first(9)).has_value());
    EXPECT_FALSE(ParseRequestHeader({}).has_value());
}

TEST(ParseRequestHeader, TakesTheHeaderOffTheFrontOfAWriteWithItsData) {
    const std::vector<std::uint8_t> page(528, 0x11);
    const auto header = WritePageRequest(745);
    // The header's ten bytes come first and the 531-byte block after them. The parser must judge
    // the front ten and tolerate the rest.
    std::vector<std::uint8_t> received(header.begin(), header.end());
    const auto block = PageDataBlock(page);
    received.insert(received.end(), block.begin(), block.end());

    const auto parsed = ParseRequestHeader(received);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->function, kFunctionWrite);
    EXPECT_EQ(parsed->page, 745);
    EXPECT_EQ(parsed->length(), 529);
}

TEST(SimulatedSensors, RequestIsOneTransmissionOf19Bytes) {
    // The values include both ends of the 16-bit range, 0 and 65535, and 0x0102, whose two bytes
    // differ so that swapped bytes would show.
    const std::array<std::uint16_t, 4> values = {12000, 0x0102, 0, 65535};
    const auto request = SimulatedSensorsRequest(values);
    // Ten header bytes, four values of two bytes each and one CRC byte make 19; no line end
    // follows the values.
    ASSERT_EQ(request.size(), 19u);

    const auto header = ParseRequestHeader(request);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->function, 0x0A);
    EXPECT_EQ(header->subCode, 10);
    EXPECT_EQ(request[10], 0xE0); // 12000 = 0x2EE0, low byte first
    EXPECT_EQ(request[11], 0x2E);
    EXPECT_EQ(request[12], 0x02);
    EXPECT_EQ(request[13], 0x01);

    const auto parsed = ParseSimulatedSensors(request);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, values);
}

TEST(SimulatedSensors, ParseRejectsABadCrcAndAShortTransmission) {
    auto request = SimulatedSensorsRequest({1, 2, 3, 4});
    // Eighteen bytes hold the header and all four values but not the closing CRC, so the
    // transmission is refused.
    EXPECT_FALSE(ParseSimulatedSensors(ConstBytes(request).first(18)).has_value());
    // Byte 12 is the low byte of the second value. The header is untouched, so it is the CRC over
    // the values that must reject this.
    request[12] ^= 0x40;
    EXPECT_FALSE(ParseSimulatedSensors(request).has_value());
}

} // namespace
} // namespace kovl
