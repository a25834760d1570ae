#include <gtest/gtest.h>

#include "analysis/format.h"

namespace kovl {
namespace {

const LocaleFormat kRussian{};
const LocaleFormat kEnglish{".", ",", "MM/dd/yyyy"};

struct NumberCase {
    double value;
    int decimals; // -1: "0.#", -2: "#,##0.0"
    const char* russian;
    const char* english;
};

std::string Format(const NumberCase& c, const LocaleFormat& locale) {
    if (c.decimals == -1)
        return FormatOptionalDecimal(c.value, locale);
    if (c.decimals == -2)
        return FormatGrouped(c.value, locale);
    return FormatFixed(c.value, c.decimals, locale);
}

TEST(Format, NumbersFollowThePictureFormats) {
    const NumberCase cases[] = {
        {0.125, 2, "0,13", "0.13"}, // a tie rounds away from zero
        {2.675, 2, "2,68", "2.68"}, // decimal, not binary, rounding
        {-0.04, 1, "0,0", "0.0"},   // no negative zero
        {-1.25, 1, "-1,3", "-1.3"},
        {95.5, 3, "95,500", "95.500"},
        {100.4, 0, "100", "100"},
        {99.96, 1, "100,0", "100.0"}, // carry into the whole part
        {12.5, -1, "12,5", "12.5"},
        {3.0, -1, "3", "3"},
        {2.96, -1, "3", "3"}, // rounds up to a whole number: no ",0"
        {0.0, -2, "0,0", "0.0"},
        {999.95, -2, "1\u00A0000,0", "1,000.0"},
        {-1234567.89, -2, "-1\u00A0234\u00A0567,9", "-1,234,567.9"},
        {16.0f, -1, "16", "16"},
        {4.1f, 2, "4,10", "4.10"}, // a float widened to double keeps its decimal form
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(Format(c, kRussian), c.russian) << c.value;
        EXPECT_EQ(Format(c, kEnglish), c.english) << c.value;
    }
}

TEST(Format, NonFiniteValuesShowAsZero) {
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::quiet_NaN(), 2, kRussian), "0,00");
    EXPECT_EQ(FormatGrouped(std::numeric_limits<double>::infinity(), kRussian), "0,0");
}

TEST(Format, DatesUseTheShortDateFormat) {
    const DateTime day = DateTimeFromDayNumber(42800); // 6 March 2017
    EXPECT_EQ(FormatShortDate(day, kRussian), "06.03.2017");
    EXPECT_EQ(FormatShortDate(day, kEnglish), "03/06/2017");
    EXPECT_EQ(FormatShortDate(day, {",", " ", "d.M.yy"}), "6.3.17");
    EXPECT_EQ(FormatDateAndTimeIfAny(day, kRussian), "06.03.2017");
    const DateTime withTime = MakeDateTime({{2017, 3, 6}, 14, 7, 0});
    EXPECT_EQ(FormatDateAndTimeIfAny(withTime, kRussian), "06.03.2017 14:07");
}

} // namespace
} // namespace kovl
