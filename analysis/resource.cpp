/*
 * Estimates how much of its design duty a crane, its winches and its mechanisms have used up, and
 * when the rest will run out. AssessResource parses the dates and design groups in the
 * identification page, looks up the design duty of a group, and hands it to Assess with the duty
 * recorded in the classification rows. Assess adds a share for the years worked before the
 * recorder was installed, then derives the percentage, state, years left and end date.
 * AssessImageResource classifies the image first, while AssessSessionResource takes rows the
 * session already holds; both end in AssessResource.
 */
#include "analysis/resource.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "analysis/classification.h"
#include "analysis/session.h"
#include "model/identification_page.h"
#include "model/service_page.h"
#include "model/text_trim.h"

namespace kovl {
namespace {

// Full-load cycles by design group, group 1 first: group 5 reads index 4, 125000 cycles.
constexpr std::array<double, 8> kCraneDesignCycles = {8000,   16000,  32000,  63000,
                                                      125000, 250000, 500000, 1000000};
// Hours by design group in the same order: group 5 gives 1600.
constexpr std::array<double, 8> kMechanismDesignHours = {100,  200,  400,  800,
                                                         1600, 3200, 6300, 12500};

// The calendar a date text can show.
const std::int32_t kFirstDay = DayNumberFromDate({1, 1, 1});
const std::int32_t kLastDay = DayNumberFromDate({9999, 12, 31});

// Removes one of the prefixes from the front of `text`; false when none stands there.
bool StripPrefix(std::string_view& text, std::initializer_list<std::string_view> prefixes) {
    for (const std::string_view prefix : prefixes) {
        // substr stops at the end of the text, so a text shorter than the prefix compares unequal.
        // One prefix at most is removed, hence "AA5" still fails in GroupDigit.
        if (text.substr(0, prefix.size()) == prefix) {
            text.remove_prefix(prefix.size());
            return true;
        }
    }
    return false;
}

// Exactly one digit 1..8.
std::optional<int> GroupDigit(std::string_view text) {
    // The size is tested first because text[0] must not be read from an empty view.
    if (text.size() != 1 || text[0] < '1' || text[0] > '8')
        return std::nullopt;
    return text[0] - '0';
}

std::optional<double> DutyOf(const std::array<double, 8>& table, int group) {
    if (group < 1 || group > 8)
        return std::nullopt;
    return table[static_cast<std::size_t>(group - 1)];
}

// Takes a double so that a computed date can be checked before it is turned into a calendar date.
bool DayShowable(double day) {
    return std::isfinite(day) && day >= kFirstDay && day <= kLastDay;
}

std::optional<DateTime> InstallationDate(std::int32_t dayNumber) {
    // Zero stands for "no date", so it is refused apart from the range test.
    if (dayNumber == 0 || !DayShowable(dayNumber))
        return std::nullopt;
    return DateTimeFromDayNumber(dayNumber);
}

std::optional<DateTime> DateOfReading(const RecorderImage& image) {
    const Timestamp stamp = ReadTimestamp(image.page(kServicePage), kDateOfReadingOffset);
    if (!TimestampValid(stamp))
        return std::nullopt;
    // A stamp can pass TimestampValid and still name a day missing from its month, so the
    // conversion is checked as well.
    const Outcome<DateTime> value = TimestampToDateTime(stamp);
    if (!value)
        return std::nullopt; // a day that does not exist (31.04)
    return value.value();
}

// R of element e from the classification rows, in double precision from the single-precision
// values: the crane's equivalent full-load cycles, a winch's or mechanism's Km x hours.
double RecordedDuty(std::size_t element,
                    const std::array<ClassificationRow, kClassificationRowCount>& rows) {
    if (element == 0)
        return static_cast<double>(rows[0].characteristic);
    // Winch i (elements 1..4) is row 8 + i, counted as a mechanism; mechanism j (elements
    // 5..8, j = element - 4) is row 4 + j.
    const std::size_t row = element <= 4 ? 8 + element : element;
    return static_cast<double>(rows[row].coefficient) * static_cast<double>(rows[row].time);
}

// Fills one element in steps. The design and unrecorded duty are stored before the finiteness
// test, so they remain when the recorded duty is unusable. designDuty must be above zero because
// the percentage divides by it.
void Assess(ResourceElement& e, double designDuty, double recorded, double unrecordedYears,
            int serviceLife, std::optional<double> recordedYears,
            std::optional<DateTime> dateOfReading) {
    e.designDuty = designDuty;
    // Assumes even use over the service life, capped at the whole design duty: 1600 hours, 20
    // years of life and 5 unrecorded years give 400. A service life of zero or less adds nothing
    // and avoids the division.
    const double unrecorded =
        serviceLife > 0
            ? designDuty * std::min(1.0, unrecordedYears / static_cast<double>(serviceLife))
            : 0.0;
    e.unrecorded = unrecorded;
    // A damaged image can hold a NaN or an infinite time: nothing can be said from it.
    if (!std::isfinite(recorded))
        return;
    e.recorded = recorded;
    // Continuing that example, 800 recorded hours make 1200 used, 75 percent, with 400 remaining.
    const double used = recorded + unrecorded;
    e.used = used;
    e.usedPercent = 100.0 * used / designDuty;
    const double remaining = std::max(0.0, designDuty - used);
    e.remaining = remaining;
    e.state = ResourceState(e.usedPercent);

    std::optional<double> rate;
    // The yearly rate comes from the recorded duty alone, and needs a long enough recorded period:
    // 800 hours in 4 years is 200 a year, so 400 remaining hours last 2 years.
    if (recordedYears && *recordedYears >= kShortestRecordedDays / kDaysPerYear)
        rate = recorded / *recordedYears;
    // The clamp above yields exactly 0, so the comparison is reliable. A used-up element gets zero
    // years even without a rate; otherwise a missing or zero rate leaves yearsLeft empty.
    if (remaining == 0)
        e.yearsLeft = 0.0;
    else if (rate && *rate > 0 && std::isfinite(*rate))
        e.yearsLeft = remaining / *rate;
    if (e.yearsLeft && dateOfReading) {
        // Rounds down to a whole day. A date beyond the calendar is left out, while yearsLeft
        // stays.
        const double until = std::floor(*dateOfReading + *e.yearsLeft * kDaysPerYear);
        if (DayShowable(until))
            e.until = ResourceDateText(until);
    }
}

} // namespace

// The letter is optional and may be Latin or Cyrillic: "A5" and "5" both give 5, but "A 5" gives
// nothing.
std::optional<int> ParseCraneDesignGroup(std::string_view text) {
    text = TrimSpaceAndControls(text);
    StripPrefix(text, {"A", "a", "\xD0\x90" /* А */, "\xD0\xB0" /* а */});
    return GroupDigit(text);
}

// Picks field `index`, counted from 0, of a list such as "(M5;M4;M3)": index 1 gives 4. Either
// bracket may be missing.
std::optional<int> ParseMechanismDesignGroup(std::string_view text, std::size_t index) {
    text = TrimSpaceAndControls(text);
    if (!text.empty() && text.front() == '(')
        text.remove_prefix(1);
    if (!text.empty() && text.back() == ')')
        text.remove_suffix(1);
    std::size_t field = 0;
    while (field < index) {
        const std::size_t separator = text.find(';');
        if (separator == std::string_view::npos)
            return std::nullopt; // a missing field
        text.remove_prefix(separator + 1);
        ++field;
    }
    // For the last field find returns npos, and substr then takes the rest of the text. An empty
    // field is refused by GroupDigit.
    std::string_view value = TrimSpaceAndControls(text.substr(0, text.find(';')));
    StripPrefix(value, {"M", "m", "\xD0\x9C" /* М */, "\xD0\xBC" /* м */});
    return GroupDigit(value);
}

std::optional<double> CraneDesignDuty(int group) {
    return DutyOf(kCraneDesignCycles, group);
}

std::optional<double> MechanismDesignDuty(int group) {
    return DutyOf(kMechanismDesignHours, group);
}

std::optional<CivilDate> ParseCommissioningDate(std::string_view text) {
    text = TrimSpaceAndControls(text);
    // The exact length also keeps the fixed offsets read below within the text.
    if (text.size() != 10 || text[2] != '.' || text[5] != '.')
        return std::nullopt;
    const auto number = [text](std::size_t from, std::size_t count) -> std::optional<int> {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return std::nullopt;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const auto day = number(0, 2), month = number(3, 2), year = number(6, 4);
    if (!day || !month || !year || *year < 1 || !DateExists(*year, *month, *day))
        return std::nullopt;
    return CivilDate{*year, *month, *day};
}

std::string ResourceState(std::optional<double> usedPercent) {
    // NaN must be caught here: it fails both comparisons below and would otherwise be reported as
    // within the limit.
    if (!usedPercent || std::isnan(*usedPercent))
        return kResourceNoDataText;
    if (*usedPercent >= kResourceExhaustedPercent)
        return kResourceExhaustedText;
    if (*usedPercent >= kResourceNearPercent)
        return kResourceNearText;
    return kResourceWithinText;
}

std::string ResourceDateText(DateTime value) {
    const CivilDate date = DateFromDayNumber(DayNumberFromDateTime(value));
    const std::string year = std::to_string(date.year);
    std::string text = TwoDigitText(date.day);
    text += '.';
    text += TwoDigitText(date.month);
    text += '.';
    // Pads the year to four digits, so year 987 becomes "0987", the form ParseCommissioningDate
    // accepts.
    text.append(year.size() < 4 ? 4 - year.size() : 0, '0');
    text += year;
    return text;
}

ResourceAssessment
AssessResource(const RecorderImage& image,
               const std::array<ClassificationRow, kClassificationRowCount>& rows,
               const IdentificationPage& passport) {
    ResourceAssessment out;
    out.dateOfReading =
        TimestampText(ReadTimestamp(image.page(kServicePage), kDateOfReadingOffset));
    const std::optional<DateTime> reading = DateOfReading(image);
    const std::optional<DateTime> installed = InstallationDate(passport.regSetupDay);
    const std::optional<CivilDate> commissionedDate = ParseCommissioningDate(passport.enter);
    std::optional<DateTime> commissioned;
    if (commissionedDate)
        commissioned = DateTimeFromDayNumber(DayNumberFromDate(*commissionedDate));
    if (installed)
        out.installed = ResourceDateText(*installed);
    if (commissioned)
        out.commissioned = ResourceDateText(*commissioned);
    // Not clamped: the value is negative when the reading is earlier than the installation.
    if (reading && installed)
        out.recordedYears = (*reading - *installed) / kDaysPerYear;
    if (installed && commissioned) {
        const double before = (*installed - *commissioned) / kDaysPerYear;
        // A recorder installed before commissioning leaves no unrecorded years.
        out.unrecordedYears = before > 0 ? before : 0.0;
    }
    out.serviceLifeYears = passport.serviceLifeYears;

    for (std::size_t i = 0; i < kResourceElementCount; ++i) {
        ResourceElement& e = out.elements[i];
        e.name = kResourceElementNames[i];
        e.unit = i == 0 ? ResourceUnit::Cycles : ResourceUnit::Hours;
        std::optional<int> group;
        std::optional<double> duty;
        if (i == 0) {
            group = ParseCraneDesignGroup(passport.group);
            if (group)
                duty = CraneDesignDuty(*group);
        } else {
            // Elements 1..4 take fields 0..3 of groupL, and elements 5..8 take fields 0..3 of
            // groupM.
            group = ParseMechanismDesignGroup(i <= 4 ? passport.groupL : passport.groupM,
                                              i <= 4 ? i - 1 : i - 5);
            if (group)
                duty = MechanismDesignDuty(*group);
        }
        if (!group || !duty)
            continue; // name and unit only: "нет данных"
        std::string groupText(1, i == 0 ? 'A' : 'M');
        // One character is enough because the parsers return 1..8.
        groupText += static_cast<char>('0' + *group);
        e.designGroup = std::move(groupText);
        Assess(e, *duty, RecordedDuty(i, rows), out.unrecordedYears, out.serviceLifeYears,
               out.recordedYears, reading);
    }
    return out;
}

ResourceAssessment AssessImageResource(const RecorderImage& image) {
    const IdentificationPage passport = DecodeIdentificationPage(image.page(kIdentificationPage));
    std::array<ClassificationRow, kClassificationRowCount> rows{};
    std::array<SwitchOnRate, 8> rates{};
    // A date of reading that names no real day leaves the rows at zero, as in the window.
    (void)Classify(image, DateTimeFromDayNumber(passport.regSetupDay), rows, rates);
    return AssessResource(image, rows, passport);
}

ResourceAssessment AssessSessionResource(const Session& session) {
    // Uses the session's own classification rows, so nothing is classified again here.
    return AssessResource(session.image(), session.readingClassification(),
                          DecodeIdentificationPage(session.image().page(kIdentificationPage)));
}

} // namespace kovl
