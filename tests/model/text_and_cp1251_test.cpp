#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "model/cp1251.h"
#include "model/text_field.h"

namespace kovl {
namespace {

TEST(Cp1251, EveryAssignedByteSurvivesTheRoundTrip) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte) {
        if (byte != 0x98)
            all.push_back(static_cast<char>(byte));
    }
    const std::string utf8 = Cp1251ToUtf8(all);
    EXPECT_EQ(Utf8ToCp1251(utf8), all);
}

TEST(Cp1251, KnownCharacters) {
    EXPECT_EQ(Cp1251ToUtf8("\xCA\xF0\xE0\xED"), "Кран");
    EXPECT_EQ(Cp1251ToUtf8("\xA8\xB8\xB9\x88"), "Ёё№€");
    EXPECT_EQ(Utf8ToCp1251("Ёё№€"), "\xA8\xB8\xB9\x88");
    EXPECT_EQ(Utf8ToCp1251("КОВЛ-2 ok"), "\xCA\xCE\xC2\xCB-2 ok");
}

TEST(Cp1251, UnassignedByteBecomesReplacementCharacterThenQuestionMark) {
    EXPECT_EQ(Cp1251ToUtf8("\x98"), "\xEF\xBF\xBD"); // U+FFFD
    EXPECT_EQ(Utf8ToCp1251("\xEF\xBF\xBD"), "?");
}

TEST(Cp1251, UnmappableCharactersBecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToCp1251("ä"), "?");              // two-byte, not in the code page
    EXPECT_EQ(Utf8ToCp1251("a中b"), "a?b");         // three-byte
    EXPECT_EQ(Utf8ToCp1251("x\U0001F600y"), "x?y"); // four-byte: one character, one '?'
}

TEST(Cp1251, MalformedUtf8BecomesQuestionMarks) {
    EXPECT_EQ(Utf8ToCp1251("\xFF"), "?");      // not a lead byte
    EXPECT_EQ(Utf8ToCp1251("a\x80z"), "a?z");  // lone continuation byte
    EXPECT_EQ(Utf8ToCp1251("\xD0"), "?");      // truncated at the end
    EXPECT_EQ(Utf8ToCp1251("\xD0Z"), "?Z");    // continuation missing
    EXPECT_EQ(Utf8ToCp1251("\xE2\x84"), "??"); // truncated three-byte form
    // Overlong forms are malformed: they must not smuggle a byte (least of all a zero) in.
    EXPECT_EQ(Utf8ToCp1251(std::string("\xC0\x80", 2)), "??");
    EXPECT_EQ(Utf8ToCp1251("\xC1\x81"), "??");
    EXPECT_EQ(Utf8ToCp1251("\xE0\x90\x9A"), "???");      // overlong form of U+041A 'К'
    EXPECT_EQ(Utf8ToCp1251("\xED\xA0\x80"), "???");      // surrogate
    EXPECT_EQ(Utf8ToCp1251("\xF4\x90\x80\x80"), "????"); // above U+10FFFF
}

TEST(TextField, FullWidthWithoutZeroGivesTheWholeWidth) {
    const std::array<std::uint8_t, 6> raw = {'A', 'B', 'C', 'D', 'E', 'F'};
    EXPECT_EQ(ReadTextField(raw, 1, 4), "BCDE");
    EXPECT_EQ(ReadTextField(raw, 0, 6), "ABCDEF");
}

TEST(TextField, ReaderStopsAtTheFirstZero) {
    const std::array<std::uint8_t, 6> raw = {'A', 'B', 0, 'D', 'E', 0};
    EXPECT_EQ(ReadTextField(raw, 0, 6), "AB");
}

TEST(TextField, AllZeroGivesEmptyText) {
    const std::array<std::uint8_t, 8> raw{};
    EXPECT_EQ(ReadTextField(raw, 0, 8), "");
}

TEST(TextField, FieldsOutsideTheSpanAreCutOrEmpty) {
    const std::array<std::uint8_t, 4> raw = {'A', 'B', 'C', 'D'};
    EXPECT_EQ(ReadTextField(raw, 2, 10), "CD");
    EXPECT_EQ(ReadTextField(raw, 4, 2), "");
    EXPECT_EQ(ReadTextField(raw, 100, 2), "");
}

TEST(TextField, WriterClearsTheFieldThenCopiesAtMostItsWidth) {
    std::array<std::uint8_t, 8> raw;
    raw.fill(0xEE);
    WriteTextField(raw, 2, 4, "AB");
    EXPECT_EQ(raw, (std::array<std::uint8_t, 8>{0xEE, 0xEE, 'A', 'B', 0, 0, 0xEE, 0xEE}));

    WriteTextField(raw, 2, 4, "ABCDEFG");
    EXPECT_EQ(raw, (std::array<std::uint8_t, 8>{0xEE, 0xEE, 'A', 'B', 'C', 'D', 0xEE, 0xEE}));

    WriteTextField(raw, 2, 4, "");
    EXPECT_EQ(raw, (std::array<std::uint8_t, 8>{0xEE, 0xEE, 0, 0, 0, 0, 0xEE, 0xEE}));

    WriteTextField(raw, 6, 10, "XYZ"); // cut at the end of the span
    EXPECT_EQ(raw[6], 'X');
    EXPECT_EQ(raw[7], 'Y');
    WriteTextField(raw, 8, 4, "never"); // entirely outside: dropped
}

TEST(TextField, CyrillicNameTakesOneBytePerLetter) {
    std::array<std::uint8_t, 8> raw;
    raw.fill(0xEE);
    WriteTextField(raw, 0, 8, "Кран");
    EXPECT_EQ(raw, (std::array<std::uint8_t, 8>{0xCA, 0xF0, 0xE0, 0xED, 0, 0, 0, 0}));
    EXPECT_EQ(ReadTextField(raw, 0, 8), "Кран");

    WriteTextField(raw, 0, 3, "Кран"); // cut to the width by letters, not by UTF-8 bytes
    EXPECT_EQ(ReadTextField(raw, 0, 3), "Кра");
}

} // namespace
} // namespace kovl
