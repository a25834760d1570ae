/*
 * Checks how the used and remaining resource of a crane, its four winches and its four mechanisms
 * is worked out from recorded statistics and passport entries. Most tests fill an Inputs, change a
 * few fields and call Assess, which hands image, rows and passport to AssessResource; the results
 * are compared with tables worked out by hand. The text parsers, the duty tables and the state
 * thresholds are also called directly. The last part runs the bundled sample through a Session and
 * compares it with rows classified separately from the same image.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "analysis/classification.h"
#include "analysis/resource.h"
#include "analysis/session.h"
#include "model/data_file.h"
#include "model/identification_page.h"
#include "model/service_page.h"
#include "tools/sample/sample_generator.h"

namespace kovl {
namespace {

using Rows = std::array<ClassificationRow, kClassificationRowCount>;

// 5 March 2017, midnight: day number 42799.
constexpr Timestamp kReading = {0, 0, 5, 3, 17};
// Must name the same day as kReading: the assessment reads the timestamp from the image, while the
// expected dates are counted from this number. 1 January 2017 is day 42736, and 31 + 28 + 4 days
// later is 42799.
constexpr std::int32_t kReadingDay = 42799;
// Installed exactly four years (4 x 365.25 days) before the reading.
constexpr std::int32_t kInstalledDay = kReadingDay - 1461;

// Expected dates pass through the same formatting as the results, so a comparison tests the day
// and not the layout of the text.
std::string DateText(std::int32_t day) {
    return ResourceDateText(DateTimeFromDayNumber(day));
}

// One assessment's inputs: an image that only carries the date of reading, the rows and the
// passport, each set as a case needs.
struct Inputs {
    // The base case is chosen for easy figures: 2000 recorded cycles are 25 % of the 8000, spread
    // over exactly four years. All winches and mechanisms are left without a group, so only the
    // crane gets a result until a test sets more.
    Inputs() {
        WriteTimestamp(image->page(kServicePage), kDateOfReadingOffset, kReading);
        passport.group = "A1"; // 8000 cycles
        passport.groupL = "(-;-;-;-)";
        passport.groupM = "(-;-;-;-)";
        passport.regSetupDay = kInstalledDay;
        passport.serviceLifeYears = 10;
    }
    // Computes afresh from the current fields, so a test sets everything it needs before the call.
    ResourceAssessment Assess() const { return AssessResource(*image, rows, passport); }
    // The crane's recorded duty is the characteristic of row 0 as it stands; the winches and
    // mechanisms use coefficient times time instead.
    void SetCraneDuty(float equivalentCycles) { rows[0].characteristic = equivalentCycles; }

    // Initialised before the constructor body runs, which already writes the date of reading into
    // it.
    std::unique_ptr<RecorderImage> image = std::make_unique<RecorderImage>();
    Rows rows{};
    IdentificationPage passport;
};

TEST(ResourceGroups, CraneGroupTexts) {
    // The prefix may be a Latin or Cyrillic A in either case, or absent, and the digit must be 1
    // to 8. Blanks are accepted around the text but not inside it. The Cyrillic literals are split
    // because a hex escape takes in every hex digit that follows, so a 4 written straight after
    // \x90 would become part of the escape.
    const struct {
        const char* text;
        std::optional<int> group;
    } cases[] = {
        {"A4", 4},
        {"a4", 4},
        {"\xD0\x90"
         "4",
         4},
        {"\xD0\xB0"
         "7",
         7},
        {"4", 4},
        {" A8 ", 8},
        {"A1", 1},
        {"A0", {}},
        {"A9", {}},
        {"A", {}},
        {"", {}},
        {"AA4", {}},
        {"A44", {}},
        {"B4", {}},
        {"M4", {}},
        {"A 4", {}},
        {"4A", {}},
        {"-", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseCraneDesignGroup(c.text), c.group) << c.text;
}

TEST(ResourceGroups, MechanismGroupFields) {
    // The index counts from 0 and the fields are separated by semicolons. Either bracket may be
    // missing. An empty field keeps its place: in (5;;3) field 1 has no group and field 2 is 3. A
    // field past the end, a dash, two digits or a digit outside 1 to 8 gives no group.
    const struct {
        const char* text;
        std::size_t index;
        std::optional<int> group;
    } cases[] = {
        {"(5;3;-;-)", 0, 5},
        {"(5;3;-;-)", 1, 3},
        {"(5;3;-;-)", 2, {}},
        {"(5;3;-;-)", 3, {}},
        {"5;3;2;1", 3, 1},
        {"(M5;m6)", 0, 5},
        {"(M5;m6)", 1, 6},
        {"(M5;m6)", 2, {}},
        {"(\xD0\x9C"
         "2;\xD0\xBC"
         "8)",
         0, 2},
        {"(\xD0\x9C"
         "2;\xD0\xBC"
         "8)",
         1, 8},
        {"( 4 ; 7 )", 1, 7},
        {"(4;7", 1, 7},
        {"4;7)", 0, 4},
        {"(9;0;-;-)", 0, {}},
        {"(9;0;-;-)", 1, {}},
        {"", 0, {}},
        {"()", 0, {}},
        {"(45;3)", 0, {}},
        {"(5M;3)", 0, {}},
        {"(A5;3)", 0, {}},
        {"(5;;3)", 1, {}},
        {"(5;;3)", 2, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseMechanismDesignGroup(c.text, c.index), c.group)
            << c.text << " field " << c.index;
}

TEST(ResourceGroups, EveryGroupHasItsDesignDuty) {
    // Entry g - 1 belongs to group g, here in cycles for the crane and below in hours for winches
    // and mechanisms. Group 4 is thus 63000 cycles or 800 hours.
    const std::array<double, 8> cycles = {8000,   16000,  32000,  63000,
                                          125000, 250000, 500000, 1000000};
    const std::array<double, 8> hours = {100, 200, 400, 800, 1600, 3200, 6300, 12500};
    for (int g = 1; g <= 8; ++g) {
        Inputs in;
        const std::string digit(1, static_cast<char>('0' + g));
        in.passport.group = "\xD0\x90" + digit; // Cyrillic, shown in Latin letters
        // The three texts use different spellings: a Cyrillic prefix, bare digits in brackets, and
        // M before each digit without brackets. All must come back in the one form, A or M in
        // Latin letters followed by the digit.
        in.passport.groupL = "(" + digit + ";" + digit + ";" + digit + ";" + digit + ")";
        in.passport.groupM = "M" + digit + ";M" + digit + ";M" + digit + ";M" + digit;
        const ResourceAssessment a = in.Assess();
        EXPECT_EQ(a.elements[0].designGroup, "A" + digit);
        EXPECT_EQ(a.elements[0].designDuty, cycles[static_cast<std::size_t>(g - 1)]);
        EXPECT_EQ(a.elements[0].unit, ResourceUnit::Cycles);
        // Elements 1 to 4 take their group from groupL and 5 to 8 from groupM, but both share the
        // same table of hours.
        for (std::size_t e = 1; e < kResourceElementCount; ++e) {
            EXPECT_EQ(a.elements[e].designGroup, "M" + digit) << e;
            EXPECT_EQ(a.elements[e].designDuty, hours[static_cast<std::size_t>(g - 1)]) << e;
            EXPECT_EQ(a.elements[e].unit, ResourceUnit::Hours) << e;
        }
    }
    // The values next to either end of the range 1 to 8 give no duty.
    EXPECT_FALSE(CraneDesignDuty(0));
    EXPECT_FALSE(CraneDesignDuty(9));
    EXPECT_FALSE(MechanismDesignDuty(0));
    EXPECT_FALSE(MechanismDesignDuty(9));
}

TEST(ResourceGroups, AnElementWithoutAGroupKeepsOnlyItsNameAndUnit) {
    // The first case leaves some fields out: one winch group for four winches and two mechanism
    // groups for four mechanisms. The second has a field for everything, but none that can be
    // read, such as 55 with two digits.
    const struct {
        const char* label;
        const char* crane;
        const char* winches;
        const char* mechanisms;
    } cases[] = {
        {"missing fields", "A", "(5)", "(4;3)"},
        {"unreadable texts", "A9", "(X;Y;Z;W)", "M9;M0;55;-"},
        {"empty texts", "", "", ""},
    };
    for (const auto& c : cases) {
        Inputs in;
        in.passport.group = c.crane;
        in.passport.groupL = c.winches;
        in.passport.groupM = c.mechanisms;
        in.SetCraneDuty(100);
        // Every row is given recorded use, 0.5 x 10 = 5 hours, so an empty result can only come
        // from the missing group.
        for (ClassificationRow& row : in.rows) {
            row.coefficient = 0.5f;
            row.time = 10;
        }
        const ResourceAssessment a = in.Assess();
        for (std::size_t e = 0; e < kResourceElementCount; ++e) {
            const ResourceElement& el = a.elements[e];
            // Winch 1 and mechanisms 1 and 2 of the first case have their fields.
            const bool grouped =
                std::string(c.label) == "missing fields" && (e == 1 || e == 5 || e == 6);
            // Grouped elements do get values from the rows filled above, so the checks for
            // emptiness do not apply to them.
            if (grouped)
                continue;
            EXPECT_EQ(el.name, kResourceElementNames[e]) << c.label << " " << e;
            EXPECT_EQ(el.unit, e == 0 ? ResourceUnit::Cycles : ResourceUnit::Hours);
            EXPECT_FALSE(el.designGroup) << c.label << " " << e;
            // These are optionals, so the test is for presence: even a value of 0 would fail here.
            EXPECT_FALSE(el.designDuty || el.recorded || el.unrecorded || el.used ||
                         el.usedPercent || el.remaining || el.yearsLeft || el.until)
                << c.label << " " << e;
            EXPECT_EQ(el.state, kResourceNoDataText) << c.label << " " << e;
        }
    }
}

// Winch i is the row of the winch counted as a mechanism (8 + i), mechanism j row 4 + j; each
// duty is formed in double precision from the rows' single-precision values.
TEST(ResourceDuty, RecordedDutyComesFromTheRightRowsInDoublePrecision) {
    Inputs in;
    // Every element needs a readable group, since without one no recorded duty is reported at all.
    in.passport.group = "A8";
    in.passport.groupL = "(8;8;8;8)";
    in.passport.groupM = "(8;8;8;8)";
    in.rows[0].characteristic = 1234.567f;
    in.rows[0].coefficient = 99; // the crane's Kp is not its duty
    for (std::size_t k = 0; k < 4; ++k) {
        in.rows[1 + k] = {7777, 0.9f, 1, 1, 1, 1, 1, 7777}; // winches by cycles: not used
        // The products for the mechanisms come to about 0.33, 1.32, 2.97 and 5.28, so taking the
        // row of another mechanism would show.
        in.rows[5 + k].coefficient = 0.1f * static_cast<float>(k + 1);
        in.rows[5 + k].time = 3.3f * static_cast<float>(k + 1);
        in.rows[9 + k].coefficient = 0.7f / static_cast<float>(k + 1);
        in.rows[9 + k].time = 11.1f * static_cast<float>(k + 1);
    }
    const ResourceAssessment a = in.Assess();
    EXPECT_EQ(a.elements[0].recorded, static_cast<double>(1234.567f));
    for (std::size_t k = 0; k < 4; ++k) {
        // Both factors are widened before they are multiplied. A product formed in single
        // precision and widened afterwards may be rounded differently, and the comparison is
        // exact.
        EXPECT_EQ(a.elements[1 + k].recorded, static_cast<double>(in.rows[9 + k].coefficient) *
                                                  static_cast<double>(in.rows[9 + k].time))
            << k;
        EXPECT_EQ(a.elements[5 + k].recorded, static_cast<double>(in.rows[5 + k].coefficient) *
                                                  static_cast<double>(in.rows[5 + k].time))
            << k;
    }
}

// The cases of the crane A1 (8000 cycles) read four years after the installation, unless a case
// says otherwise.
struct DutyCase {
    const char* label;
    float recorded;           // R
    // Goes into the passport's enter field. Only a complete date has an effect; other text is
    // treated like an empty one.
    const char* commissioned; // passport text
    std::int32_t installed;   // day number, 0 = none
    std::int8_t serviceLife;  // L
    // The commissioning date the assessment reports, empty when the text could not be read as a
    // date.
    std::optional<std::string> commissionedText;
    // Years from commissioning to installation of the recorder. It is 0 when either date is
    // missing or the commissioning came later.
    double unrecordedYears; // a
    // Years from installation to reading, empty without an installation date.
    std::optional<double> recordedYears;
    // The use assumed for the time before the recorder: design duty x a / L, at most the design
    // duty, and 0 when L is 0 or negative.
    double unrecorded; // U
    double usedPercent;
    // Design duty less recorded and unrecorded use, but not below 0: 10000 of 8000 cycles leaves
    // 0.
    double remaining;
    // What remains divided by R per recorded year. It is empty when no rate can be formed, that is
    // with nothing recorded, under 30 days of recording or no installation date. When nothing
    // remains it is 0 even without a rate.
    std::optional<double> yearsLeft;
    // The reading day plus the years left x 365.25, with part days dropped: 5.6 years are 2045.4
    // days, so 2045. It is empty when the date would lie beyond the calendar.
    std::optional<std::int32_t> untilDay;
    const char* state;
};

TEST(ResourceDuty, CasesOfTheComputation) {
    const std::int32_t i = kInstalledDay;
    // Another 1461 days back, so a is exactly 4.
    const std::string before4 = DateText(i - 1461); // four years before the installation
    const std::string withMore = before4 + " г.";
    // Ten days late: the date is still reported, but the unrecorded time must come out as 0 and
    // not negative.
    const std::string after = DateText(i + 10);
    // The c_str pointers in the table refer to the strings above, which must live until the loop
    // has ended. The cases just under and exactly at 80 % expect the same day, since 1601 /
    // 1599.75 years are about 365.5 days and one year is 365.25, and both drop to 365. Only the
    // state differs.
    const DutyCase cases[] = {
        // R = 2000 over 4 years: 500 a year; 6000 left is 12 years.
        {"no commissioning date",
         2000,
         "",
         i,
         10,
         {},
         0,
         4,
         0,
         25,
         6000,
         12,
         kReadingDay + 4383,
         kResourceWithinText},
        {"commissioning text not a date",
         2000,
         "1.2.2010",
         i,
         10,
         {},
         0,
         4,
         0,
         25,
         6000,
         12,
         kReadingDay + 4383,
         kResourceWithinText},
        {"commissioning text with more",
         2000,
         withMore.c_str(),
         i,
         10,
         {},
         0,
         4,
         0,
         25,
         6000,
         12,
         kReadingDay + 4383,
         kResourceWithinText},
        {"commissioned after the installation", 2000, after.c_str(), i, 10, after, 0, 4, 0, 25,
         6000, 12, kReadingDay + 4383, kResourceWithinText},
        // a = 4 of L = 10: U = 0.4 x 8000 = 3200; used 5200 = 65 %; 2800 left at 500 a year.
        {"four years before the recorder", 2000, before4.c_str(), i, 10, before4, 4, 4, 3200, 65,
         2800, 5.6, kReadingDay + 2045, kResourceWithinText},
        {"unrecorded use at most the design duty", 0, before4.c_str(), i, 2, before4, 4, 4, 8000,
         100, 0, 0, kReadingDay, kResourceExhaustedText},
        {"service life 0", 2000, before4.c_str(), i, 0, before4, 4, 4, 0, 25, 6000, 12,
         kReadingDay + 4383, kResourceWithinText},
        {"service life negative", 2000, before4.c_str(), i, -6, before4, 4, 4, 0, 25, 6000, 12,
         kReadingDay + 4383, kResourceWithinText},
        {"used exactly 80 %",
         6400,
         "",
         i,
         10,
         {},
         0,
         4,
         0,
         80,
         1600,
         1,
         kReadingDay + 365,
         kResourceNearText},
        {"used just under 80 %",
         6399,
         "",
         i,
         10,
         {},
         0,
         4,
         0,
         79.9875,
         1601,
         1601.0 / 1599.75,
         kReadingDay + 365,
         kResourceWithinText},
        {"used exactly 100 %",
         8000,
         "",
         i,
         10,
         {},
         0,
         4,
         0,
         100,
         0,
         0,
         kReadingDay,
         kResourceExhaustedText},
        {"used beyond the design duty",
         10000,
         "",
         i,
         10,
         {},
         0,
         4,
         0,
         125,
         0,
         0,
         kReadingDay,
         kResourceExhaustedText},
        {"nothing recorded: no rate",
         0,
         "",
         i,
         10,
         {},
         0,
         4,
         0,
         0,
         8000,
         {},
         {},
         kResourceWithinText},
        {"recorded 29 days: no rate",
         7000,
         "",
         kReadingDay - 29,
         10,
         {},
         0,
         29 / 365.25,
         0,
         87.5,
         1000,
         {},
         {},
         kResourceNearText},
        // 30 days: 7000 cycles in 30 days, so the 1000 left last 30 / 7 days.
        {"recorded 30 days",
         7000,
         "",
         kReadingDay - 30,
         10,
         {},
         0,
         30 / 365.25,
         0,
         87.5,
         1000,
         30 / 365.25 / 7,
         kReadingDay + 4,
         kResourceNearText},
        {"no installation date",
         2000,
         before4.c_str(),
         0,
         10,
         before4,
         0,
         {},
         0,
         25,
         6000,
         {},
         {},
         kResourceWithinText},
        {"no installation date, exhausted",
         9000,
         "",
         0,
         10,
         {},
         0,
         {},
         0,
         112.5,
         0,
         0,
         kReadingDay,
         kResourceExhaustedText},
        // 2^-7 cycles in four years: some four million years left, beyond the calendar.
        {"until beyond 9999",
         0.0078125f,
         "",
         i,
         10,
         {},
         0,
         4,
         0,
         0.0078125 / 80,
         7999.9921875,
         7999.9921875 / (0.0078125 / 4),
         {},
         kResourceWithinText},
    };
    for (const DutyCase& c : cases) {
        SCOPED_TRACE(c.label);
        Inputs in;
        in.SetCraneDuty(c.recorded);
        in.passport.enter = c.commissioned;
        in.passport.regSetupDay = c.installed;
        in.passport.serviceLifeYears = c.serviceLife;
        const ResourceAssessment a = in.Assess();
        EXPECT_EQ(a.commissioned, c.commissionedText);
        EXPECT_EQ(a.installed,
                  c.installed != 0 ? std::optional(DateText(c.installed)) : std::nullopt);
        EXPECT_DOUBLE_EQ(a.unrecordedYears, c.unrecordedYears);
        EXPECT_EQ(a.recordedYears.has_value(), c.recordedYears.has_value());
        // The check above does not stop the test, and dereferencing an empty optional is
        // undefined, so the values are compared only when both exist.
        if (a.recordedYears && c.recordedYears) {
            EXPECT_DOUBLE_EQ(*a.recordedYears, *c.recordedYears);
        }
        EXPECT_EQ(a.serviceLifeYears, c.serviceLife);

        const ResourceElement& crane = a.elements[0];
        // Fatal, because all four are dereferenced below. The group is A1 in every case, so they
        // must be present, though they may be 0.
        ASSERT_TRUE(crane.used && crane.usedPercent && crane.remaining && crane.unrecorded);
        EXPECT_EQ(crane.designDuty, 8000.0);
        EXPECT_EQ(crane.recorded, static_cast<double>(c.recorded));
        // Only the unrecorded part depends on the service life, so the recorded part is compared
        // exactly and this one within rounding.
        EXPECT_DOUBLE_EQ(*crane.unrecorded, c.unrecorded);
        EXPECT_DOUBLE_EQ(*crane.used, static_cast<double>(c.recorded) + c.unrecorded);
        EXPECT_DOUBLE_EQ(*crane.usedPercent, c.usedPercent);
        EXPECT_NEAR(*crane.remaining, c.remaining, 1e-9);
        EXPECT_EQ(crane.yearsLeft.has_value(), c.yearsLeft.has_value());
        if (crane.yearsLeft && c.yearsLeft) {
            // The tolerance grows with the value. In the last case some 4.1 million years allow
            // about 0.004, whereas a fixed 1e-9 would be only about two steps of a double at that
            // size.
            EXPECT_NEAR(*crane.yearsLeft, *c.yearsLeft, 1e-9 * std::max(1.0, *c.yearsLeft));
        }
        EXPECT_EQ(crane.until, c.untilDay ? std::optional(DateText(*c.untilDay)) : std::nullopt);
        EXPECT_EQ(crane.state, c.state);
    }
}

TEST(ResourceDuty, AnInvalidDateOfReadingLeavesTheRecordedPeriodUnknown) {
    // One stamp has neither day nor month, the other names 31 April. Neither can be turned into a
    // date.
    const struct {
        const char* label;
        Timestamp stamp;
    } cases[] = {
        {"clock never set", {0, 0, 0, 0, 0}},
        {"a day that does not exist", {0, 0, 31, 4, 17}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Inputs in;
        WriteTimestamp(in.image->page(kServicePage), kDateOfReadingOffset, c.stamp);
        in.SetCraneDuty(2000);
        const ResourceAssessment a = in.Assess();
        // The stamp is still shown as text even though it is no valid date.
        EXPECT_EQ(a.dateOfReading, TimestampText(c.stamp));
        EXPECT_FALSE(a.recordedYears);
        EXPECT_FALSE(a.elements[0].yearsLeft);
        EXPECT_FALSE(a.elements[0].until);
        // 2000 of 8000 cycles. The share used needs no period, so it survives without a date; only
        // the rate and what follows from it are lost.
        EXPECT_EQ(a.elements[0].usedPercent, 25.0);
    }
}

TEST(ResourceDuty, ANonFiniteTimeSaysNothing) {
    Inputs in;
    in.passport.groupM = "(5;-;-;-)";
    // The first field of groupM belongs to element 5, whose duty comes from row 5, the row set
    // below.
    in.rows[5].coefficient = 0.5f;
    in.rows[5].time = std::numeric_limits<float>::infinity();
    // Copied out of the temporary assessment, so it stays valid after this line.
    const ResourceElement mechanism = in.Assess().elements[5];
    // Group and design duty come from the passport alone and remain. Half of infinity is still
    // infinite, so the recorded duty and all that is derived from it are left out.
    EXPECT_EQ(mechanism.designGroup, "M5");
    EXPECT_EQ(mechanism.designDuty, 1600.0);
    EXPECT_FALSE(mechanism.recorded || mechanism.usedPercent || mechanism.yearsLeft);
    EXPECT_EQ(mechanism.state, kResourceNoDataText);
}

TEST(ResourceDates, CommissioningDateTexts) {
    // Day and month need two digits, the year four, with dots between them. Blanks around the date
    // are accepted, other text after it is not. The date must exist: 29 February passes for 2020
    // and fails for 2021.
    const struct {
        const char* text;
        std::optional<CivilDate> date;
    } cases[] = {
        {"17.03.2020", CivilDate{2020, 3, 17}},
        {" 29.02.2020 ", CivilDate{2020, 2, 29}},
        {"29.02.2021", {}},
        {"31.04.2020", {}},
        {"1.03.2020", {}},
        {"17.3.2020", {}},
        {"17.03.20", {}},
        {"17/03/2020", {}},
        {"17.03.2020 г.", {}},
        {"00.01.2020", {}},
        {"01.00.2020", {}},
        {"01.01.0000", {}},
        {"", {}},
        {"март 2020", {}},
    };
    for (const auto& c : cases) {
        const std::optional<CivilDate> parsed = ParseCommissioningDate(c.text);
        // Fatal, because a parsed date is compared with the expected one, which must then exist as
        // well.
        ASSERT_EQ(parsed.has_value(), c.date.has_value()) << c.text;
        if (parsed) {
            EXPECT_EQ(parsed->year, c.date->year) << c.text;
            EXPECT_EQ(parsed->month, c.date->month) << c.text;
            EXPECT_EQ(parsed->day, c.date->day) << c.text;
        }
    }
}

// The bundled sample through a session, as the window and kovl-cli see it, against the rows and
// the passport read independently.
TEST(ResourceSample, TheSampleRecording) {
    const auto image = NewSampleImage({1, false});
    Session session;
    ASSERT_TRUE(session.LoadBytes(image->all(), false).ok());
    const ResourceAssessment a = AssessSessionResource(session);

    // The reference does not go through the session: the passport page is decoded here and the
    // rows are classified from the installation date onwards.
    const IdentificationPage passport = DecodeIdentificationPage(image->page(kIdentificationPage));
    Rows rows{};
    std::array<SwitchOnRate, 8> rates{};
    ASSERT_TRUE(Classify(*image, DateTimeFromDayNumber(passport.regSetupDay), rows, rates).ok());
    const DateTime reading =
        TimestampToDateTime(ReadTimestamp(image->page(kServicePage), kDateOfReadingOffset)).value();
    // The difference of the two dates is in days, hence the division by the length of an average
    // year.
    const double years = (reading - DateTimeFromDayNumber(passport.regSetupDay)) / 365.25;

    EXPECT_EQ(a.dateOfReading, session.results().eDateCheck);
    EXPECT_EQ(a.installed, DateText(passport.regSetupDay));
    // The sample is put into service a few days after the recorder was fitted: nothing before.
    EXPECT_EQ(a.commissioned, passport.enter);
    EXPECT_EQ(a.unrecordedYears, 0.0);
    EXPECT_EQ(a.serviceLifeYears, 10);
    ASSERT_TRUE(a.recordedYears);
    EXPECT_DOUBLE_EQ(*a.recordedYears, years);

    // "А4" (Cyrillic), winches "(5;3;-;-)", mechanisms "(4;3;3;-)".
    const std::array<std::optional<std::string>, 9> groups = {"A4", "M5", "M3", {}, {},
                                                              "M4", "M3", "M3", {}};
    const std::array<std::optional<double>, 9> duties = {63000, 1600, 400, {}, {},
                                                         800,   400,  400, {}};
    // The classification row of each element. Winches use rows 9 to 12, where they are counted as
    // mechanisms, and mechanisms rows 5 to 8. Rows 1 to 4, the winches by cycles, do not appear.
    const std::array<std::size_t, 9> rowOf = {0, 9, 10, 11, 12, 5, 6, 7, 8};
    for (std::size_t e = 0; e < kResourceElementCount; ++e) {
        SCOPED_TRACE(kResourceElementNames[e]);
        const ResourceElement& el = a.elements[e];
        EXPECT_EQ(el.designGroup, groups[e]);
        EXPECT_EQ(el.designDuty, duties[e]);
        // An element without a group has no duty to measure against, and dereferencing its entry
        // below would be undefined.
        if (!duties[e])
            continue;
        const ClassificationRow& row = rows[rowOf[e]];
        const double recorded =
            e == 0 ? static_cast<double>(row.characteristic)
                   : static_cast<double>(row.coefficient) * static_cast<double>(row.time);
        // A recorded duty of 0 would give no rate, so the years left would be missing and the
        // division below would be by zero.
        ASSERT_GT(recorded, 0);
        EXPECT_EQ(el.recorded, recorded);
        EXPECT_EQ(el.unrecorded, 0.0);
        EXPECT_DOUBLE_EQ(*el.usedPercent, 100 * recorded / *duties[e]);
        ASSERT_TRUE(el.yearsLeft);
        // What remains divided by the use per year; with no unrecorded use, the recorded duty is
        // all that has been used.
        EXPECT_DOUBLE_EQ(*el.yearsLeft, (*duties[e] - recorded) / (recorded / years));
        // Rounded down only after the sum, so the time of day of the reading counts. A reading at
        // 42799.75 with 4.5 days left ends on day 42804; dropping the half day first would give
        // 42803.
        EXPECT_EQ(el.until, DateText(static_cast<std::int32_t>(
                                std::floor(reading + *el.yearsLeft * 365.25))));
        EXPECT_EQ(el.state, ResourceState(el.usedPercent));
    }
}

// A combination with a previous file leaves the resource of the whole recorded life: here the
// previous reading holds the same statistics, so the combined period has none at all.
TEST(ResourceSample, ACombinationDoesNotChangeTheResource) {
    const auto image = NewSampleImage({1, false});
    Session session;
    ASSERT_TRUE(session.LoadBytes(image->all(), false).ok());
    const ResourceAssessment loaded = AssessSessionResource(session);
    // The session must add nothing of its own: assessing the image directly gives the same crane
    // duty.
    EXPECT_EQ(loaded.elements[0].recorded, AssessImageResource(*image).elements[0].recorded);

    // A copy that differs only in its date of reading, so the statistics of both files cancel out.
    auto previous = std::make_unique<RecorderImage>(*image);
    WriteTimestamp(previous->page(kServicePage), kDateOfReadingOffset,
                   MakeTimestamp(1, 1, 2021, 8, 0));
    // The process number keeps test runs going on at the same time from overwriting each other's
    // file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("kovl-resource-" + std::to_string(::getpid()) + ".bbu");
    ASSERT_TRUE(SaveDataFile(file, *previous).ok());
    const auto combined = session.Combine(file, false);
    // Removed before the result is checked, because a failed assertion leaves the test at once and
    // the file would stay behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(combined.ok()) << combined.message();
    // Proves that the combination did change the session's own rows. Otherwise the equal results
    // below would say nothing.
    ASSERT_EQ(session.results().classification[0].characteristic, 0.0f);

    const ResourceAssessment after = AssessSessionResource(session);
    // Elements without a group take part too: two empty optionals compare equal.
    for (std::size_t e = 0; e < kResourceElementCount; ++e) {
        EXPECT_EQ(after.elements[e].recorded, loaded.elements[e].recorded) << e;
        EXPECT_EQ(after.elements[e].yearsLeft, loaded.elements[e].yearsLeft) << e;
    }
}

TEST(ResourceState, Thresholds) {
    // Each limit belongs to the higher state: exactly 80 is near and exactly 100 is exhausted. A
    // negative share counts as within. NaN is a present value that compares false with every
    // limit, so testing for an empty optional alone would not lead it to the no-data text.
    const struct {
        std::optional<double> percent;
        const char* state;
    } cases[] = {
        {0, kResourceWithinText},
        {79.999999, kResourceWithinText},
        {80, kResourceNearText},
        {99.999999, kResourceNearText},
        {100, kResourceExhaustedText},
        {250, kResourceExhaustedText},
        {-5, kResourceWithinText},
        {{}, kResourceNoDataText},
        {std::nan(""), kResourceNoDataText},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResourceState(c.percent), c.state);
}

} // namespace
} // namespace kovl
