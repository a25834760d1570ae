/*
 * Checks how tonnages pass between stored floats and the text of an edit field under a locale's
 * separators. Reading takes the stored value along with the text, so that a field nobody edited
 * gives back the exact float and not its rounded display. The other tests cover the way out to
 * text, the texts that count as an empty capacity, and the mapping of typed keys to the locale's
 * decimal separator.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "config/number_text.h"

namespace kovl {
namespace {

const LocaleFormat kRussian{};
// The fields are the decimal separator, the grouping mark and the date pattern, in that order.
const LocaleFormat kEnglish{".", ",", "MM/dd/yyyy"};

// `stored` is the value the field was filled from and `decimals` the precision it was shown with;
// `expected` is compared only for accepted texts.
struct TonnesCase {
    const char* name;
    const char* text;
    float stored;
    int decimals;
    bool accepted;
    float expected;
};

TEST(NumberText, TonnesAreReadKeepingAnUneditedStoredValue) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A text equal to the display of `stored` returns `stored`: 12.35f shows as "12,4" with one
    // decimal, so "12,4" gives 12.35f and "12,3" is parsed as an edit. Texts that show zero are
    // the exception, since 0.04f behind "0,0" reads as 0. A negative value is refused even if it
    // was stored and left unedited.
    const TonnesCase cases[] = {
        {"typed value", "12,5", 0.0f, 1, true, 12.5f},
        {"unchanged text keeps the stored decimals", "12,4", 12.35f, 1, true, 12.35f},
        {"an edit to another value is read", "12,3", 12.35f, 1, true, 12.3f},
        {"weights with two decimals", "1,25", 1.255f, 2, true, 1.255f},
        {"the same value at the other precision is an edit", "1,3", 1.255f, 2, true, 1.3f},
        {"grouped thousands", "1\u00A0000,0", 0.0f, 1, true, 1000.0f},
        {"zero text reads zero though a tiny value was stored", "0,0", 0.04f, 1, true, 0.0f},
        {"a stored NaN shown as zero reads zero", "0,0", nan, 1, true, 0.0f},
        {"blanks around", " 3 ", 0.0f, 1, true, 3.0f},
        {"not a number", "abc", 0.0f, 1, false, 0.0f},
        {"empty", "", 5.0f, 1, false, 0.0f},
        {"negative typed", "-5", 0.0f, 1, false, 0.0f},
        {"negative stored and unchanged", "-5,0", -5.0f, 1, false, 0.0f},
        {"beyond single precision", "1000000000000000000000000000000000000000", 0.0f, 1, false,
         0.0f},
        {"English decimal point in a Russian locale", "1.5", 0.0f, 1, false, 0.0f},
    };
    for (const TonnesCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome<float> value = ReadTonnesText(c.text, c.stored, c.decimals, kRussian);
        ASSERT_EQ(value.ok(), c.accepted);
        if (c.accepted) {
            // The comparison is exact on purpose: a value that came back merely close would change
            // the stored bytes.
            EXPECT_EQ(value.value(), c.expected);
        } else {
            EXPECT_EQ(value.kind(), FailureKind::InvalidInput);
            EXPECT_NE(value.message().find(c.text), std::string::npos);
        }
    }
}

TEST(NumberText, FormattingFollowsTheLocale) {
    EXPECT_EQ(FormatTonnes(1234.5f, kCapacityDecimals, kRussian), "1\u00A0234,5");
    EXPECT_EQ(FormatTonnes(1.5f, kWeightDecimals, kRussian), "1,50");
    EXPECT_EQ(FormatTonnes(1.5f, kWeightDecimals, kEnglish), "1.50");
    EXPECT_EQ(ZeroCapacityText(kRussian), "0,0");
    EXPECT_EQ(ZeroCapacityText(kEnglish), "0.0");
}

TEST(NumberText, EmptyCapacityTexts) {
    for (const char* empty : {"", "  ", "0", "0,0", " 0,0 ", "0,00", "00"})
        EXPECT_TRUE(IsEmptyCapacityText(empty, kRussian)) << empty;
    // A lone separator holds no digit and does not count as zero.
    for (const char* filled : {"0,1", "5", "abc", ","})
        EXPECT_FALSE(IsEmptyCapacityText(filled, kRussian)) << filled;
    EXPECT_TRUE(IsEmptyCapacityText("0.0", kEnglish)); // the zero text of that locale
}

TEST(NumberText, TypedKeysBecomeTheLocalesSeparator) {
    EXPECT_EQ(TypedNumberKey("7", kRussian), "7");
    EXPECT_EQ(TypedNumberKey(".", kRussian), ",");
    EXPECT_EQ(TypedNumberKey(",", kRussian), ",");
    EXPECT_EQ(TypedNumberKey(",", kEnglish), ".");
    // A key is a single digit or separator. The minus sign and the grouping mark are refused, and
    // so is "12", which is two characters.
    for (const char* refused : {"a", "-", " ", "e", "12", "\u00A0"})
        EXPECT_EQ(TypedNumberKey(refused, kRussian), std::nullopt) << refused;
    EXPECT_EQ(WithLocaleDecimalSeparator("1.5", kRussian), "1,5");
    EXPECT_EQ(WithLocaleDecimalSeparator("1,5", kEnglish), "1.5");
    // Only the separator is swapped; the blanks around the number stay.
    EXPECT_EQ(WithLocaleDecimalSeparator("  2.25 ", kRussian), "  2,25 ");
}

} // namespace
} // namespace kovl
