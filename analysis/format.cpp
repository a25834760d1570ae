/*
 * Writes numbers and dates as text in the style of a LocaleFormat and reads such texts back.
 * Numbers are rounded once, in RoundToDigits, on their decimal digits; the Format functions then
 * group or shorten those digits and Join adds sign and separator. Dates are written and read by
 * walking the same short date pattern. The parsers are strict: the whole trimmed text must fit,
 * otherwise they return no value instead of a partial one. Only SystemLocaleFormat consults the
 * system; the other functions that need a locale take it as an argument.
 */
#include "analysis/format.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>

#include "model/text_trim.h"

namespace kovl {
namespace {

// A rounded number in parts. `whole` has no leading zeros but holds at least "0", `fraction` has
// exactly the requested number of places, and the sign stands apart so that grouping sees digits
// only.
struct Digits {
    bool negative = false;
    std::string whole;
    std::string fraction;
};

// Needs `decimals` of zero or more. For 2.675 at two places the mantissa is 267500000000000 and
// the exponent 0, so three digits are kept: "267". The next digit is 5, which rounds them up to
// "268", split into "2" and "68".
Digits RoundToDigits(double value, int decimals) {
    Digits out;
    // NaN, infinities and enormous values are shown as 0, which also bounds the length of the
    // text.
    if (!std::isfinite(value) || std::fabs(value) >= 1e300)
        value = 0;
    // Round on the 15 significant decimal digits of the value, half away from zero, so that
    // 2.675 gives 2.68 although its binary form lies a little below.
    char buffer[64];
    // One digit before the point and fourteen after it make the 15 significant digits that the
    // code below counts on.
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    std::string mantissa;
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p) {
        // Taking digits alone drops the decimal point, whatever character it is.
        if (*p >= '0' && *p <= '9')
            mantissa.push_back(*p);
    }
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    // digits[i] has weight 10^(exponent - i); keep those down to 10^-decimals.
    const int keep = exponent + 1 + decimals;
    std::string digits;
    // A negative `keep` means the value is below a tenth of the last place, so it rounds to zero:
    // 0.004 at one place gives -1. With `keep` at 0 no digit is kept, but the first one can still
    // round up: 0.07 at one place becomes 0.1.
    if (keep >= 0) {
        digits = mantissa.substr(0, static_cast<std::size_t>(std::min<int>(keep, 15)));
        // Digits beyond the fifteenth are filled with zeros, so large values keep their magnitude.
        if (keep > 15)
            digits.append(static_cast<std::size_t>(keep - 15), '0');
        const bool roundUp = keep < 15 && mantissa[static_cast<std::size_t>(keep)] >= '5';
        if (roundUp) {
            // Carries leftwards through nines. 9.96 at one place keeps "99", which turns into
            // "00"; the carry then runs off the front and a new 1 makes "100", that is 10.0.
            int i = static_cast<int>(digits.size()) - 1;
            for (; i >= 0; --i) {
                if (digits[static_cast<std::size_t>(i)] == '9') {
                    digits[static_cast<std::size_t>(i)] = '0';
                } else {
                    ++digits[static_cast<std::size_t>(i)];
                    break;
                }
            }
            if (i < 0)
                digits.insert(digits.begin(), '1');
        }
    }
    const auto places = static_cast<std::size_t>(decimals);
    // Pads on the left until at least one whole digit remains, without which the split below would
    // underflow: 0.05 at two places has the digits "5", padded to "005".
    if (digits.size() <= places)
        digits.insert(0, places + 1 - digits.size(), '0');
    out.whole = digits.substr(0, digits.size() - places);
    out.fraction = digits.substr(digits.size() - places);
    const std::size_t firstNonZero = out.whole.find_first_not_of('0');
    out.whole = firstNonZero == std::string::npos ? "0" : out.whole.substr(firstNonZero);
    // The sign depends on the rounded digits, so -0.04 at one place gives "0.0" without a minus.
    out.negative = value < 0 && digits.find_first_not_of('0') != std::string::npos;
    return out;
}

// A separator goes in wherever the digits still to come are a multiple of three: 1234567 is split
// before the 2 and before the 5. Expects digits without a sign, which would be counted as a digit.
std::string Group(const std::string& whole, const std::string& separator) {
    std::string out;
    const std::size_t n = whole.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out.push_back(whole[i]);
    }
    return out;
}

// The whole part is passed separately so that a caller can hand in a grouped one. Without a
// fraction the decimal separator is left out too.
std::string Join(const Digits& d, const std::string& whole, const LocaleFormat& locale) {
    std::string out = d.negative ? "-" : "";
    out += whole;
    if (!d.fraction.empty())
        out += locale.decimalSeparator + d.fraction;
    return out;
}

} // namespace

LocaleFormat SystemLocaleFormat() {
    // A locale object of its own: the process-wide LC_NUMERIC stays "C", which every
    // number parser of the program relies on.
    LocaleFormat format;
    const locale_t numeric = ::newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    // If the locale cannot be created, the defaults of LocaleFormat stand.
    if (numeric == static_cast<locale_t>(0))
        return format;
    // Both texts belong to `numeric`, so they must be used before it is freed.
    const char* decimal = ::nl_langinfo_l(RADIXCHAR, numeric);
    const char* group = ::nl_langinfo_l(THOUSEP, numeric);
    // An empty decimal separator is ignored, since whole and fraction would run together. An empty
    // group separator is accepted and means no grouping.
    if (decimal && *decimal)
        format.decimalSeparator = decimal;
    format.groupSeparator = group ? group : "";
    ::freelocale(numeric);
    return format;
}

std::string FormatFixed(double value, int decimals, const LocaleFormat& locale) {
    const Digits d = RoundToDigits(value, decimals);
    return Join(d, d.whole, locale);
}

// The zero is dropped after rounding, so 11.96 gives "12" just as 12.0 does, while 12.5 keeps its
// fraction.
std::string FormatOptionalDecimal(double value, const LocaleFormat& locale) {
    Digits d = RoundToDigits(value, 1);
    if (d.fraction == "0")
        d.fraction.clear();
    return Join(d, d.whole, locale);
}

std::string FormatGrouped(double value, const LocaleFormat& locale) {
    return FormatGrouped(value, 1, locale);
}

std::string FormatGrouped(double value, int decimals, const LocaleFormat& locale) {
    const Digits d = RoundToDigits(value, decimals);
    return Join(d, Group(d.whole, locale.groupSeparator), locale);
}

// Walks the pattern run by run; the length of a run picks the form. For 5 March 2024, "dd.MM.yyyy"
// gives 05.03.2024 and "d/M/yy" gives 5/3/24. Any other character is copied as it stands.
std::string FormatShortDate(DateTime value, const LocaleFormat& locale) {
    const CivilDateTime t = SplitDateTime(value);
    std::string out;
    const std::string& f = locale.shortDateFormat;
    for (std::size_t i = 0; i < f.size();) {
        auto run = [&](char c) {
            std::size_t n = 0;
            while (i + n < f.size() && f[i + n] == c)
                ++n;
            return n;
        };
        const char c = f[i];
        std::size_t n = 1;
        if (c == 'd') {
            n = run('d');
            out += n >= 2 ? TwoDigitText(t.date.day) : std::to_string(t.date.day);
        } else if (c == 'M') {
            n = run('M');
            out += n >= 2 ? TwoDigitText(t.date.month) : std::to_string(t.date.month);
        } else if (c == 'y') {
            n = run('y');
            out += n >= 4 ? std::to_string(t.date.year) : TwoDigitText(t.date.year % 100);
        } else {
            out.push_back(c);
        }
        i += n;
    }
    return out;
}

std::string FormatDateAndTimeIfAny(DateTime value, const LocaleFormat& locale) {
    std::string out = FormatShortDate(value, locale);
    const CivilDateTime t = SplitDateTime(value);
    // Midnight shows the date alone; seconds appear only when they are not zero.
    if (t.hour != 0 || t.minute != 0 || t.second != 0) {
        // Appended piece by piece: GCC 12 at -O3 misreads "literal" + temporary (-Wrestrict).
        out += ' ';
        out += TwoDigitText(t.hour);
        out += ':';
        out += TwoDigitText(t.minute);
        if (t.second != 0) {
            out += ':';
            out += TwoDigitText(t.second);
        }
    }
    return out;
}

namespace {

// Reads 1..maxDigits decimal digits at `at`; the count read is in `used`.
std::optional<int> ReadNumber(std::string_view text, std::size_t at, std::size_t maxDigits,
                              std::size_t& used) {
    // The callers in this namespace's parsers ask for at most four digits, so the value cannot
    // overflow.
    used = 0;
    int value = 0;
    while (at + used < text.size() && used < maxDigits && text[at + used] >= '0' &&
           text[at + used] <= '9') {
        value = value * 10 + (text[at + used] - '0');
        ++used;
    }
    if (used == 0)
        return std::nullopt;
    return value;
}

// Parses the date part of `text` from `at`; `at` ends after it.
std::optional<CivilDate> ParseDateAt(std::string_view text, std::size_t& at,
                                     const LocaleFormat& locale) {
    const std::string& f = locale.shortDateFormat;
    int day = 0, month = 0, year = 0;
    for (std::size_t i = 0; i < f.size();) {
        const char c = f[i];
        std::size_t n = 0;
        while (i + n < f.size() && f[i + n] == c)
            ++n;
        if (c == 'd' || c == 'M' || c == 'y') {
            // Day and month take one or two digits however long their run is, but a year needs its
            // full width: "dd.MM.yyyy" accepts 5.3.2024 and refuses 5.3.24.
            const std::size_t digits = c == 'y' ? (n >= 4 ? 4 : 2) : 2;
            std::size_t used = 0;
            const std::optional<int> number = ReadNumber(text, at, digits, used);
            if (!number || (c == 'y' && used != digits))
                return std::nullopt;
            (c == 'd' ? day : c == 'M' ? month : year) = *number;
            // Two-digit years fall in 2000 to 2099, so 87 is read as 2087.
            if (c == 'y' && digits == 2)
                year += 2000;
            at += used;
        } else {
            for (std::size_t k = 0; k < n; ++k, ++at)
                if (at >= text.size() || text[at] != c)
                    return std::nullopt;
        }
        i += n;
    }
    // The calendar is asked last, when all three parts are known; until here 31.04 would pass as
    // digits.
    if (!DateExists(year, month, day))
        return std::nullopt;
    return CivilDate{year, month, day};
}

} // namespace

// Rebuilds the text in plain form while checking it, then converts that. With a space for groups
// and a comma for decimals, "-1 234,5" becomes "-01234.5" and gives -1234.5.
std::optional<double> ParseDecimal(std::string_view text, const LocaleFormat& locale) {
    text = TrimBlanks(text);
    // The number in the "C" form that from_chars reads, with a leading zero so that ",5" and
    // "5," read as 0.5 and 5.
    std::string plain;
    if (!text.empty() && text.front() == '-') {
        plain.push_back('-');
        text.remove_prefix(1);
    }
    plain.push_back('0');
    const std::string_view group = locale.groupSeparator;
    const std::string_view decimal = locale.decimalSeparator;
    auto digitsAt = [&](std::size_t at) {
        std::size_t n = 0;
        while (at + n < text.size() && text[at + n] >= '0' && text[at + n] <= '9')
            ++n;
        return n;
    };
    std::size_t at = digitsAt(0);
    // Counts the digits of the text itself, not the zero added above, so that a lone "-" or "," is
    // refused later.
    std::size_t digitCount = at;
    plain.append(text.substr(0, at));
    // The first group holds one to three digits, every later one exactly three.
    const bool groupingPossible = !group.empty() && group != decimal && at >= 1 && at <= 3;
    // Each separator must be followed by exactly three digits. "1 23" and "1 2345" are refused,
    // not read as some other number.
    while (groupingPossible && text.substr(at).starts_with(group)) {
        if (digitsAt(at + group.size()) != 3)
            return std::nullopt;
        plain.append(text.substr(at + group.size(), 3));
        at += group.size() + 3;
        digitCount += 3;
    }
    if (!decimal.empty() && text.substr(at).starts_with(decimal)) {
        at += decimal.size();
        const std::size_t fraction = digitsAt(at);
        plain.push_back('.');
        plain.append(text.substr(at, fraction));
        at += fraction;
        digitCount += fraction;
    }
    // `at` falls short of the end when anything is left over, such as a unit or a second decimal
    // separator.
    if (digitCount == 0 || at != text.size())
        return std::nullopt;
    // "5," has left "05." here; the bare point is removed before conversion.
    if (plain.back() == '.')
        plain.pop_back();
    double value = 0;
    const char* end = plain.data() + plain.size();
    const auto [stop, error] = std::from_chars(plain.data(), end, value);
    // A number too large for a double is reported as an error and gives no value.
    if (error != std::errc{} || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> ParseWholeNumber(std::string_view text) {
    text = TrimSpaceAndControls(text);
    // from_chars does not accept a plus sign, so it is taken off first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Trailing characters and values outside the range of int are refused; "12a" stops before the
    // end.
    if (text.empty() || error != std::errc{} || stop != end)
        return std::nullopt;
    return value;
}

std::optional<CivilDate> ParseShortDate(std::string_view text, const LocaleFormat& locale) {
    text = TrimBlanks(text);
    std::size_t at = 0;
    const std::optional<CivilDate> date = ParseDateAt(text, at, locale);
    // The pattern may be satisfied before the text ends, so leftovers are checked here.
    if (!date || at != text.size())
        return std::nullopt;
    return date;
}

// The time is required: one space, then hours and minutes of two digits each, with seconds
// optional. "08:30" and "08:30:15" pass after the date; "8:30" and "24:00" do not.
std::optional<DateTime> ParseDateAndTime(std::string_view text, const LocaleFormat& locale) {
    text = TrimBlanks(text);
    std::size_t at = 0;
    const std::optional<CivilDate> date = ParseDateAt(text, at, locale);
    if (!date || at >= text.size() || text[at] != ' ')
        return std::nullopt;
    ++at;
    int parts[3] = {0, 0, 0};
    const int limits[3] = {23, 59, 59};
    int count = 0;
    for (; count < 3; ++count) {
        if (count > 0) {
            // No further colon ends the loop with the missing parts still 0. `count` then tells
            // how many were read, and the test below refuses hours alone or leftover text.
            if (at >= text.size() || text[at] != ':')
                break;
            ++at;
        }
        std::size_t used = 0;
        const std::optional<int> number = ReadNumber(text, at, 2, used);
        if (!number || used != 2 || *number > limits[count])
            return std::nullopt;
        parts[count] = *number;
        at += used;
    }
    if (count < 2 || at != text.size())
        return std::nullopt;
    return MakeDateTime({*date, parts[0], parts[1], parts[2]});
}

Outcome<std::string> DayNumberText(std::int32_t dayNumber, const LocaleFormat& locale) {
    // The calendar the date texts can show: 1 January of year 1 to 31 December 9999.
    static const std::int32_t kFirstShowableDay = DayNumberFromDate({1, 1, 1});
    static const std::int32_t kLastShowableDay = DayNumberFromDate({9999, 12, 31});
    // Zero stands for no date and gives an empty text, so it is tested before the number is
    // treated as a day.
    if (dayNumber == 0)
        return std::string();
    if (dayNumber < kFirstShowableDay || dayNumber > kLastShowableDay)
        return Failure{FailureKind::InvalidData, kNonExistentDateMessage};
    return FormatShortDate(DateTimeFromDayNumber(dayNumber), locale);
}

} // namespace kovl
