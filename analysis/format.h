#pragma once
// Number and date texts of the windows, documents and CLI. Everything the user sees is
// formatted here, once, with the regional conventions passed in.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/Structu.h"
#include "model/outcome.h"

namespace kovl {

struct LocaleFormat {
    std::string decimalSeparator = ",";
    std::string groupSeparator = "\u00A0"; // no-break space, as in Russian regional settings
    std::string shortDateFormat = "dd.MM.yyyy";
};

// The conventions of the process environment (LC_NUMERIC; dates stay dd.MM.yyyy).
LocaleFormat SystemLocaleFormat();

// Fixed decimals, rounded half away from zero: "0", "0.0", "0.00", "0.000".
std::string FormatFixed(double value, int decimals, const LocaleFormat& locale);
// "0.#": at most one decimal, no trailing zero.
std::string FormatOptionalDecimal(double value, const LocaleFormat& locale);
// "#,##0.0": thousands grouped, one decimal.
std::string FormatGrouped(double value, const LocaleFormat& locale);
// "#,##0.00" and the like: thousands grouped, fixed decimals.
std::string FormatGrouped(double value, int decimals, const LocaleFormat& locale);

// The inverse of the number formats: an optional minus, digits, and an optional decimal
// separator with more digits (either side may be empty, not both). The whole part may be
// grouped with the locale's group separator, but only in whole groups of three, so that a
// comma typed as a decimal point in an English locale is refused rather than read as 1000
// times the value. Blanks around the number are ignored; nothing else may follow.
std::optional<double> ParseDecimal(std::string_view text, const LocaleFormat& locale);

// A whole number typed as digits with an optional "+" or "-" before them; blanks and control
// characters around it are ignored, nothing else may follow, and it must fit an int.
std::optional<int> ParseWholeNumber(std::string_view text);

// Date in the short date format; with the time of day "hh:nn" (or "hh:nn:ss") when not midnight.
std::string FormatShortDate(DateTime value, const LocaleFormat& locale);
// A day number as the text of a date field (eRegSetup, eOTK_Setup): the short date, or the
// empty text for day number 0 ("no date"). A day number outside the years 1..9999 cannot be
// shown as a date (InvalidData, kNonExistentDateMessage).
Outcome<std::string> DayNumberText(std::int32_t dayNumber, const LocaleFormat& locale);
std::string FormatDateAndTimeIfAny(DateTime value, const LocaleFormat& locale);

// The inverse of FormatShortDate: a date typed in the short date format (blanks around it are
// ignored, one- or two-digit days and months, a four-digit year where the format has one).
// Nothing else may follow; a day that does not exist gives nothing.
std::optional<CivilDate> ParseShortDate(std::string_view text, const LocaleFormat& locale);
// The short date, one blank and "hh:nn" or "hh:nn:ss" (the command-line form of a moment).
std::optional<DateTime> ParseDateAndTime(std::string_view text, const LocaleFormat& locale);

} // namespace kovl
