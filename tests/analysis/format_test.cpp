/*
 * Converts numbers, dates and moments to text and back under two sets of conventions: a
 * default-constructed LocaleFormat, which is the Russian one, and an explicit English one. Most
 * tests walk a table in which a row gives an input and the text or value it must produce, and an
 * empty optional or a false flag marks input that must be refused. Round-trip tests then feed
 * formatter output to the matching parser. One test reads the system locale through LC_ALL, and
 * puts the variable back before its first assertion so that a failure can't leak into later tests.
 */
#include <gtest/gtest.h>

#include "analysis/format.h"

namespace kovl {
namespace {

// The expectations below fix what the defaults mean: a comma before decimals, a no-break space
// between groups and dates written day.month.year.
const LocaleFormat kRussian{};
const LocaleFormat kEnglish{".", ",", "MM/dd/yyyy"};

struct NumberCase {
    double value;
    int decimals; // -1: "0.#", -2: "#,##0.0"
    const char* russian;
    const char* english;
};

// Lets one table cover three formatters. The values -1 and -2 pick a picture format, and anything
// else goes to FormatFixed as the digit count, so a new formatter needs its own marker here.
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
        // Format returns std::string, so comparing with a const char* compares the characters, not
        // the addresses.
        EXPECT_EQ(Format(c, kRussian), c.russian) << c.value;
        EXPECT_EQ(Format(c, kEnglish), c.english) << c.value;
    }
}

// NaN and infinity take the place of zero but keep the decimals of their format: two digits asked
// for give "0,00", and the grouped form gives "0,0".
TEST(Format, NonFiniteValuesShowAsZero) {
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::quiet_NaN(), 2, kRussian), "0,00");
    EXPECT_EQ(FormatGrouped(std::numeric_limits<double>::infinity(), kRussian), "0,0");
}

TEST(Format, DatesUseTheShortDateFormat) {
    const DateTime day = DateTimeFromDayNumber(42800); // 6 March 2017
    EXPECT_EQ(FormatShortDate(day, kRussian), "06.03.2017");
    EXPECT_EQ(FormatShortDate(day, kEnglish), "03/06/2017");
    // Single-letter "d" and "M" drop the leading zero and "yy" keeps two digits of the year, so
    // the same day becomes "6.3.17".
    EXPECT_EQ(FormatShortDate(day, {",", " ", "d.M.yy"}), "6.3.17");
    // A moment made from a bare day number falls on midnight, which counts as having no time, so
    // just the date is written.
    EXPECT_EQ(FormatDateAndTimeIfAny(day, kRussian), "06.03.2017");
    const DateTime withTime = MakeDateTime({{2017, 3, 6}, 14, 7, 0});
    EXPECT_EQ(FormatDateAndTimeIfAny(withTime, kRussian), "06.03.2017 14:07");
}

} // namespace
} // namespace kovl

namespace kovl {
namespace {

struct DateParseCase {
    const char* text;
    bool accepted;
    CivilDate date;
};

TEST(Format, ShortDatesAreReadBackInTheFormatTheyAreShownIn) {
    // Blanks around the date and missing leading zeros are accepted. Days that the calendar lacks,
    // a two-digit year, a foreign separator, a three-digit day and trailing characters are all
    // refused. February 29 passes in 2024, a leap year, and fails in 2023.
    const DateParseCase russian[] = {
        {"23.11.2024", true, {2024, 11, 23}},
        {" 3.1.2024 ", true, {2024, 1, 3}},
        {"29.02.2024", true, {2024, 2, 29}},
        {"29.02.2023", false, {}},
        {"31.04.2024", false, {}},
        {"23.11.24", false, {}},
        {"23.11.2024x", false, {}},
        {"23/11/2024", false, {}},
        {"", false, {}},
        {"123.11.2024", false, {}},
    };
    for (const DateParseCase& c : russian) {
        const std::optional<CivilDate> parsed = ParseShortDate(c.text, kRussian);
        // ASSERT rather than EXPECT, because the checks below dereference the optional.
        ASSERT_EQ(parsed.has_value(), c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_EQ(parsed->year, c.date.year) << c.text;
            EXPECT_EQ(parsed->month, c.date.month) << c.text;
            EXPECT_EQ(parsed->day, c.date.day) << c.text;
        }
    }
    const std::optional<CivilDate> english = ParseShortDate("11/23/2024", kEnglish);
    ASSERT_TRUE(english);
    EXPECT_EQ(english->day, 23);
    // What FormatShortDate writes, ParseShortDate reads.
    const DateTime moment = MakeDateTime({{2031, 7, 4}, 0, 0, 0});
    for (const LocaleFormat& locale : {kRussian, kEnglish}) {
        const std::optional<CivilDate> back =
            ParseShortDate(FormatShortDate(moment, locale), locale);
        ASSERT_TRUE(back);
        // Comparing day numbers checks year, month and day at once. The moment is midnight, so
        // writing only its date loses nothing.
        EXPECT_EQ(DayNumberFromDate(*back), DayNumberFromDateTime(moment));
    }
}

TEST(Format, MomentsNeedADateAndATimeAndNothingAfterThem) {
    struct Case {
        const char* text;
        bool accepted;
    };
    // Seconds are optional, but a colon after the minutes promises them, so "10:00:" fails.
    // Exactly one space separates date and time, and hour 24 and minute 60 are out of range.
    const Case cases[] = {
        {"01.01.2022 10:00", true},   {"01.01.2022 10:00:59", true}, {"01.01.2022 10:00xyz", false},
        {"01.01.2022 24:00", false},  {"01.01.2022 10:60", false},   {"01.01.2022", false},
        {"01.01.2022 10", false},     {"01.01.2022 10:00:", false},  {"31.02.2022 10:00", false},
        {"01.01.2022  10:00", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseDateAndTime(c.text, kRussian).has_value(), c.accepted) << c.text;
    const std::optional<DateTime> parsed = ParseDateAndTime("02.01.2022 12:30:15", kRussian);
    ASSERT_TRUE(parsed);
    const CivilDateTime split = SplitDateTime(*parsed);
    // The three parts have different values, so swapping any two of them would be noticed.
    EXPECT_EQ(split.hour, 12);
    EXPECT_EQ(split.minute, 30);
    EXPECT_EQ(split.second, 15);
}

} // namespace
} // namespace kovl

#include <clocale>
#include <cstdlib>

#include "model/cp1251.h"

namespace kovl {
namespace {

// The system's conventions under a real Russian locale, read without touching the process-wide
// locale, and their thousands separator surviving the way into a Windows-1251 document.
TEST(Format, RussianSystemLocaleGroupsWithASpaceThatDocumentsCanHold) {
    const char* saved = std::getenv("LC_ALL");
    // The text is copied because setenv may invalidate the pointer that getenv returned. After
    // this, saved is only tested for null, which tells an unset variable from an empty one.
    const std::string previous = saved ? saved : "";
    ::setenv("LC_ALL", "ru_RU.UTF-8", 1);
    // Must run between setting and restoring LC_ALL, as that is the only time the Russian locale
    // is in the environment.
    const LocaleFormat system = SystemLocaleFormat();
    if (saved)
        ::setenv("LC_ALL", previous.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
    ASSERT_EQ(system.decimalSeparator, ",")
        << "ru_RU.UTF-8 is missing: scripts/setup-debian.sh generates it";
    // A null argument makes setlocale report the current locale without changing it. "C" is what a
    // program starts with, so this shows that reading the conventions left it alone.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");

    const std::string grouped = FormatGrouped(72813.0, system);
    EXPECT_NE(grouped, "72813,0"); // grouped with the locale's separator
    // Whichever space the locale groups with, it must become the single byte A0. The literal is
    // split because a \x escape takes all hex digits that follow, and would swallow "813" as well.
    EXPECT_EQ(Utf8ToCp1251(grouped), "72\xA0"
                                     "813,0");
    EXPECT_EQ(Utf8ToCp1251("1\u2007000"), "1\xA0"
                                          "000");
}

} // namespace
} // namespace kovl

namespace kovl {
namespace {

TEST(Format, GroupedNumbersTakeTheirDecimals) {
    const LocaleFormat russian{};
    const LocaleFormat english{".", ",", "MM/dd/yyyy"};
    EXPECT_EQ(FormatGrouped(1234.565, 2, russian), "1\u00A0234,57");
    EXPECT_EQ(FormatGrouped(1234.565, 2, english), "1,234.57");
    EXPECT_EQ(FormatGrouped(0.5, 2, russian), "0,50");
    // The form without a digit count must agree with asking for one decimal.
    EXPECT_EQ(FormatGrouped(12.25, 1, russian), FormatGrouped(12.25, russian));
}

struct DecimalCase {
    const char* text;
    std::optional<double> russian; // "," decimal, no-break space groups
    std::optional<double> english; // "." decimal, "," groups
};

TEST(Format, DecimalsAreReadWithTheLocalesSeparators) {
    const LocaleFormat russian{};
    const LocaleFormat english{".", ",", "MM/dd/yyyy"};
    const DecimalCase cases[] = {
        {"12,5", 12.5, std::nullopt}, // an English "12,5" is no number, not 125
        {"12.5", std::nullopt, 12.5},
        {" 7 ", 7.0, 7.0},
        {"0", 0.0, 0.0},
        {",5", 0.5, std::nullopt},
        {"5,", 5.0, std::nullopt},
        {".5", std::nullopt, 0.5},
        {"-1,25", -1.25, std::nullopt},
        {"1\u00A0000,0", 1000.0, std::nullopt},
        {"1,000.0", std::nullopt, 1000.0},
        {"12,345,678", std::nullopt, 12345678.0},
        {"1,00", 1.0, std::nullopt},        // English: a group must have three digits
        {"1234,000", 1234.0, std::nullopt}, // English: the first group has at most three
        {"1\u00A000", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {",", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"1,2,3", std::nullopt, std::nullopt},
        {"1e5", std::nullopt, std::nullopt},
        {"12a", std::nullopt, std::nullopt},
        {"+5", std::nullopt, std::nullopt},
        {"--5", std::nullopt, std::nullopt},
    };
    for (const DecimalCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Comparing optionals checks both presence and value. Exact equality works because the
        // expected numbers have exact binary forms.
        EXPECT_EQ(ParseDecimal(c.text, russian), c.russian);
        EXPECT_EQ(ParseDecimal(c.text, english), c.english);
    }
}

TEST(Format, GroupedTextsReadBackAsTheirValue) {
    const LocaleFormat russian{};
    const LocaleFormat english{".", ",", "MM/dd/yyyy"};
    // The values have at most one decimal, which is all the grouped format keeps, so rounding
    // can't alter them. They lie on both sides of 1000, where grouping starts.
    for (const double value : {0.0, 0.5, 999.9, 1000.0, 72813.4, 1234567.8, -4321.5}) {
        for (const LocaleFormat& locale : {russian, english}) {
            const std::optional<double> back = ParseDecimal(FormatGrouped(value, locale), locale);
            ASSERT_TRUE(back) << FormatGrouped(value, locale);
            EXPECT_DOUBLE_EQ(*back, value);
        }
    }
}

TEST(Format, WholeNumbersReadWithTheirSignAndNothingElse) {
    struct WholeCase {
        std::string_view text;
        std::optional<int> value;
    };
    // Outer spaces and tabs are dropped, but a space inside is refused. A leading plus is accepted
    // here, though ParseDecimal refuses "+5". The eleven nines don't fit a 32-bit int and give no
    // value instead of a wrapped one.
    const WholeCase cases[] = {
        {"2010", 2010},          {" 2010\t", 2010},
        {"+2010", 2010},         {"-7", -7},
        {"", std::nullopt},      {"+", std::nullopt},
        {"20x6", std::nullopt},  {"12,5", std::nullopt},
        {"1 000", std::nullopt}, {"99999999999", std::nullopt},
    };
    for (const WholeCase& c : cases)
        EXPECT_EQ(ParseWholeNumber(c.text), c.value) << c.text;
}

TEST(Format, AnOverlongNumberIsRefused) {
    // Four hundred nines exceed the largest double, about 1.8e308, so the result must be empty and
    // not infinity.
    EXPECT_EQ(ParseDecimal(std::string(400, '9'), LocaleFormat{}), std::nullopt);
}

} // namespace
} // namespace kovl
