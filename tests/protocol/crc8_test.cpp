/*
 * Checks Crc8 from two sides: against fixed known results, and against a slow calculation that
 * shifts one bit at a time. The CRC starts at 0xFF, uses the polynomial 0x31 with the highest bit
 * first, and has no final inversion.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/crc8.h"

namespace kovl {
namespace {

struct CrcCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::uint8_t expected;
};

std::vector<std::uint8_t> Ascii(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST(Crc8, MatchesTheCatalogueValues) {
    // With no bytes the start value 0xFF comes back unchanged.
    const std::vector<CrcCase> cases = {
        {"check string", Ascii("123456789"), 0xF7},
        {"empty", {}, 0xFF},
        {"acknowledgement", {0xAA, 0xBB}, 0xC5},
        {"zero page", std::vector<std::uint8_t>(528, 0), 0x9F},
        {"zero status record", std::vector<std::uint8_t>(63, 0), 0xEE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Crc8(c.bytes), c.expected) << c.name;
        // The pointer and count overload must agree with the container one.
        EXPECT_EQ(Crc8(c.bytes.data(), c.bytes.size()), c.expected) << c.name;
    }
}

// The register definition, bit by bit, as the protocol states it.
std::uint8_t BitwiseCrc8(const std::vector<std::uint8_t>& bytes) {
    std::uint8_t crc = 0xFF;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        // The bit shifted out decides whether the polynomial is applied. From 0x80 the shift gives
        // 0x100, the XOR 0x131, and the cast drops the ninth bit to leave 0x31.
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint8_t>((crc & 0x80) ? (crc << 1) ^ 0x31 : crc << 1);
    }
    return crc;
}

TEST(Crc8, EqualsTheBitwiseDefinitionForEveryByteValue) {
    std::vector<std::uint8_t> bytes;
    // Single bytes try each input value from the start state, while the growing buffer tests the
    // state carried from byte to byte. As 31 is odd, value * 31 + 7 also takes all 256 byte
    // values, in a mixed order.
    for (int value = 0; value < 256; ++value) {
        EXPECT_EQ(Crc8(std::vector<std::uint8_t>{static_cast<std::uint8_t>(value)}),
                  BitwiseCrc8({static_cast<std::uint8_t>(value)}))
            << value;
        bytes.push_back(static_cast<std::uint8_t>(value * 31 + 7));
        EXPECT_EQ(Crc8(bytes), BitwiseCrc8(bytes)) << bytes.size();
    }
}

// The first nine characters are the check string, so 0xF7 shows that "xyz" was not read.
TEST(Crc8, CountLimitsTheRange) {
    const auto text = Ascii("123456789xyz");
    EXPECT_EQ(Crc8(text.data(), 9), 0xF7);
}

} // namespace
} // namespace kovl
