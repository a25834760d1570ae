#pragma once
// The number texts of the editors: capacities and weights in tonnes shown with the locale's
// separators, read back with them, and the key filter of the fields that accept only digits.

#include <optional>
#include <string>
#include <string_view>

#include "analysis/format.h"
#include "model/outcome.h"

namespace kovl {

inline constexpr int kCapacityDecimals = 1; // "#,##0.0"
inline constexpr int kWeightDecimals = 2;   // "#,##0.00"

// The text of a value with `decimals` decimals, grouped in thousands.
std::string FormatTonnes(float value, int decimals, const LocaleFormat& locale);

// The text a cleared capacity field gets ("0,0" in a Russian locale).
std::string ZeroCapacityText(const LocaleFormat& locale);

// A capacity field counts as empty when its text, trimmed, is empty or reads as zero.
bool IsEmptyCapacityText(std::string_view text, const LocaleFormat& locale);

// Reads a field's text as a non-negative tonnage. A text that still reads exactly as the
// stored value is shown (same decimals) was not edited: the stored value comes back unchanged,
// so that showing and applying without edits never rounds a stored value to the shown decimals.
// A text that reads as zero gives zero. Anything that is not a number, a negative value and a
// value beyond single precision are refused, with the message naming the text.
Outcome<float> ReadTonnesText(std::string_view text, float stored, int decimals,
                              const LocaleFormat& locale);

// The key filter of the number fields: a digit is taken as typed, "." and "," become the
// locale's decimal separator; anything else is refused (nullopt). Control keys are the form's.
std::optional<std::string> TypedNumberKey(std::string_view typed, const LocaleFormat& locale);

// The key filter of the fields that take whole numbers only: a digit, else nothing.
std::optional<std::string> TypedDigitKey(std::string_view typed);

// Every "." and "," of a text replaced by the locale's decimal separator (a typed answer).
std::string WithLocaleDecimalSeparator(std::string_view text, const LocaleFormat& locale);

} // namespace kovl
