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

} // namespace
} // namespace kovl
