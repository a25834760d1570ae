/*
 * Checks two trimmers side by side: TrimBlanks removes spaces and tabs, TrimSpaceAndControls also
 * removes control characters such as line ends, and both keep what lies inside the text.
 */
#include <gtest/gtest.h>

#include "model/text_trim.h"

namespace kovl {
namespace {

TEST(TextTrim, BlanksAndControlsAreTrimmedOnlyAtTheEnds) {
    struct Case {
        std::string_view text, blanks, controls;
    };
    // The explicit length 4 keeps the leading zero byte in the view; without it the text would end
    // there and be empty.
    const Case cases[] = {
        {"", "", ""},
        {"  12,5\t", "12,5", "12,5"},
        {" a b ", "a b", "a b"},
        {"\r\n x \r\n", "\r\n x \r\n", "x"},
        {std::string_view("\0 y\x01", 4), std::string_view("\0 y\x01", 4), "y"},
        {" \t ", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrimBlanks(c.text), c.blanks);
        EXPECT_EQ(TrimSpaceAndControls(c.text), c.controls);
    }
}

TEST(TextTrim, TypedFieldsLoseBlanksAndControlCharacters) {
    EXPECT_EQ(TrimSpaceAndControls(" \t Мех1 \r\n"), "Мех1");
    EXPECT_EQ(TrimSpaceAndControls("   "), "");
    EXPECT_EQ(TrimSpaceAndControls("a b"), "a b");
}

} // namespace
} // namespace kovl
