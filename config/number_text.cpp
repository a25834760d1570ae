/*
 * Converts tonnages to and from the locale's text and filters the keys typed into number fields.
 * Formatting and reading depend on each other: ReadTonnesText formats the stored value again to
 * recognise a text nobody changed.
 */
#include "config/number_text.h"

#include <cmath>
#include <limits>

#include "model/text_trim.h"

namespace kovl {

std::string FormatTonnes(float value, int decimals, const LocaleFormat& locale) {
    return FormatGrouped(value, decimals, locale);
}

std::string ZeroCapacityText(const LocaleFormat& locale) {
    return FormatTonnes(0.0f, kCapacityDecimals, locale);
}

bool IsEmptyCapacityText(std::string_view text, const LocaleFormat& locale) {
    const std::string_view trimmed = TrimSpaceAndControls(text);
    if (trimmed.empty())
        return true;
    const std::optional<double> value = ParseDecimal(trimmed, locale);
    // A text that does not parse gives false here, so only blank or zero texts count as empty.
    return value && *value == 0.0;
}

Outcome<float> ReadTonnesText(std::string_view text, float stored, int decimals,
                              const LocaleFormat& locale) {
    std::string message = "«";
    message += text;
    message += "» не является неотрицательным числом";
    const Failure refused{FailureKind::InvalidInput, message};

    const std::optional<double> typed = ParseDecimal(TrimSpaceAndControls(text), locale);
    if (!typed)
        return refused;
    // Tested before the stored value is compared, so "0.0" reads as 0 even if the record holds
    // 0.04.
    if (*typed == 0.0)
        return 0.0f;
    float value = 0.0f;
    // An unchanged text returns the stored value and keeps its hidden digits: 12.34 shown as
    // "12.3" stays 12.34.
    if (std::isfinite(stored) &&
        TrimSpaceAndControls(text) == FormatTonnes(stored, decimals, locale)) {
        value = stored;
    } else {
        // Converting a double beyond the float range is undefined, so it is refused before the
        // cast.
        if (std::fabs(*typed) > std::numeric_limits<float>::max())
            return refused;
        value = static_cast<float>(*typed);
    }
    // Placed after both branches because a stored value can be negative too.
    if (value < 0.0f)
        return refused;
    return value;
}

std::optional<std::string> TypedNumberKey(std::string_view typed, const LocaleFormat& locale) {
    if (typed.size() == 1 && typed[0] >= '0' && typed[0] <= '9')
        return std::string(typed);
    // Either key produces the locale's separator; the next test covers a locale that uses some
    // other one.
    if (typed == "." || typed == ",")
        return locale.decimalSeparator;
    if (typed == locale.decimalSeparator)
        return locale.decimalSeparator;
    return std::nullopt;
}

std::optional<std::string> TypedDigitKey(std::string_view typed) {
    if (typed.size() == 1 && typed[0] >= '0' && typed[0] <= '9')
        return std::string(typed);
    return std::nullopt;
}

std::string WithLocaleDecimalSeparator(std::string_view text, const LocaleFormat& locale) {
    std::string out;
    // Every dot and comma is replaced, grouping marks included: with a comma locale "1,234.5"
    // becomes "1,234,5".
    for (const char c : text) {
        if (c == '.' || c == ',')
            out += locale.decimalSeparator;
        else
            out.push_back(c);
    }
    return out;
}

} // namespace kovl
