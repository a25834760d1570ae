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
    const std::vector<CrcCase> cases = {
        {"check string", Ascii("123456789"), 0xF7},
        {"empty", {}, 0xFF},
        {"acknowledgement", {0xAA, 0xBB}, 0xC5},
        {"zero page", std::vector<std::uint8_t>(528, 0), 0x9F},
        {"zero status record", std::vector<std::uint8_t>(63, 0), 0xEE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Crc8(c.bytes), c.expected) << c.name;
        EXPECT_EQ(Crc8(c.bytes.data(), c.bytes.size()), c.expected) << c.name;
    }
}

TEST(Crc8, CountLimitsTheRange) {
    const auto text = Ascii("123456789xyz");
    EXPECT_EQ(Crc8(text.data(), 9), 0xF7);
}

// The definition, bit by bit: XOR the byte in, then eight shifts with 0x31 on a carry.
std::uint8_t BitwiseCrc8(const std::vector<std::uint8_t>& bytes) {
    std::uint8_t crc = 0xFF;
    for (const auto byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint8_t>((crc & 0x80) ? (crc << 1) ^ 0x31 : crc << 1);
    }
    return crc;
}

TEST(Crc8, FollowsTheDefinitionForEveryByteAndLongRuns) {
    for (unsigned value = 0; value < 256; ++value) {
        const std::vector<std::uint8_t> one{static_cast<std::uint8_t>(value)};
        EXPECT_EQ(Crc8(one), BitwiseCrc8(one)) << value;
    }
    std::vector<std::uint8_t> run(4096);
    std::uint32_t state = 12345;
    for (auto& byte : run) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(state >> 16);
    }
    EXPECT_EQ(Crc8(run), BitwiseCrc8(run));
}

} // namespace
} // namespace kovl
