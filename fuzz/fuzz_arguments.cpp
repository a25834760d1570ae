// What the user types: dates and moments in the short date format, the row limit of the
// documents, the cells of the normalisation editor, and text through the one code-page
// converter. Whatever a parser accepts must print and parse back to the same value, and a
// parser must refuse anything that follows what it accepted.
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "analysis/format.h"
#include "fuzz/fuzz_input.h"
#include "model/Structu.h"
#include "model/cp1251.h"
#include "model/normalisation_block.h"
#include "reports/report_kind.h"

namespace {

using namespace kovl;
using kovl::fuzz::FuzzInput;

enum class Argument : std::uint8_t {
    ShortDate,
    DateAndTime,
    RowLimit,
    Normalisation,
    Cp1251,
    Count
};

// Short date formats of real regional settings; any other format is only run, not checked.
constexpr std::array<std::string_view, 6> kDateFormats = {"dd.MM.yyyy", "d.M.yyyy", "dd/MM/yy",
                                                          "yyyy-MM-dd", "M/d/yyyy", "dd.MM.yy"};

LocaleFormat TakeLocale(FuzzInput& input, bool& realFormat) {
    const std::size_t choice = kovl::fuzz::TakeByte(input) % (kDateFormats.size() + 1);
    LocaleFormat locale;
    realFormat = choice < kDateFormats.size();
    locale.shortDateFormat =
        realFormat ? std::string(kDateFormats[choice]) : std::string(kovl::fuzz::TakeText(input));
    return locale;
}

std::string WithGarbage(std::string_view text) {
    std::string longer(text);
    longer += 'x';
    return longer;
}

void ShortDate(FuzzInput& input) {
    bool realFormat = false;
    const LocaleFormat locale = TakeLocale(input, realFormat);
    const std::string_view text = kovl::fuzz::AsText(kovl::fuzz::TakeRest(input));
    const auto date = ParseShortDate(text, locale);
    if (!date)
        return;
    KOVL_FUZZ_CHECK(DateExists(date->year, date->month, date->day));
    KOVL_FUZZ_CHECK(!ParseShortDate(WithGarbage(text), locale));
    // Years below 1000 print with fewer than four digits and do not parse back.
    if (!realFormat || date->year < 1000)
        return;
    const std::string printed =
        FormatShortDate(DateTimeFromDayNumber(DayNumberFromDate(*date)), locale);
    const auto again = ParseShortDate(printed, locale);
    KOVL_FUZZ_CHECK(again && again->year == date->year && again->month == date->month &&
                    again->day == date->day);
}

void DateAndTime(FuzzInput& input) {
    bool realFormat = false;
    const LocaleFormat locale = TakeLocale(input, realFormat);
    const std::string_view text = kovl::fuzz::AsText(kovl::fuzz::TakeRest(input));
    const auto moment = ParseDateAndTime(text, locale);
    if (!moment)
        return;
    KOVL_FUZZ_CHECK(!ParseDateAndTime(WithGarbage(text), locale));
    const CivilDateTime parts = SplitDateTime(*moment);
    KOVL_FUZZ_CHECK(DateExists(parts.date.year, parts.date.month, parts.date.day));
    if (!realFormat || parts.date.year < 1000)
        return;
    std::string printed = FormatShortDate(*moment, locale);
    printed += ' ';
    printed += TwoDigitText(parts.hour);
    printed += ':';
    printed += TwoDigitText(parts.minute);
    printed += ':';
    printed += TwoDigitText(parts.second);
    KOVL_FUZZ_CHECK(ParseDateAndTime(printed, locale) == moment);
}

// The documented rule, written out plainly: blanks around, one sign, digits, within int.
int ExpectedRowLimit(std::string_view text) {
    constexpr int kDefault = 10;
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return kDefault;
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return kDefault;
        value = std::min(value * 10 + (c - '0'), 1LL << 40);
    }
    value = negative ? -value : value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return kDefault;
    return static_cast<int>(value);
}

void RowLimit(FuzzInput& input) {
    const std::string_view text = kovl::fuzz::AsText(kovl::fuzz::TakeRest(input));
    const int limit = ParseRowLimit(text);
    KOVL_FUZZ_CHECK(limit == ExpectedRowLimit(text));
    KOVL_FUZZ_CHECK(ParseRowLimit(std::to_string(limit)) == limit);
}

void Normalisation(FuzzInput& input) {
    const std::string_view text = kovl::fuzz::AsText(kovl::fuzz::TakeRest(input));
    const auto value = ParseNormalisationText(text);
    if (!value)
        return;
    const auto again = ParseNormalisationText(std::to_string(value.value()));
    KOVL_FUZZ_CHECK(again && again.value() == value.value());
    KOVL_FUZZ_CHECK(!ParseNormalisationText(WithGarbage(text)));
}

// Windows-1251 -> UTF-8 -> Windows-1251 gives the bytes back, but for the one unassigned
// byte; UTF-8 -> Windows-1251 is never longer and is a fixed point after one pass.
void Cp1251(FuzzInput& input) {
    const std::string_view bytes = kovl::fuzz::AsText(kovl::fuzz::TakeRest(input));
    std::string expected(bytes);
    for (char& c : expected)
        if (static_cast<unsigned char>(c) == 0x98)
            c = '?';
    KOVL_FUZZ_CHECK(Utf8ToCp1251(Cp1251ToUtf8(bytes)) == expected);

    const std::string once = Utf8ToCp1251(bytes);
    KOVL_FUZZ_CHECK(once.size() <= bytes.size());
    KOVL_FUZZ_CHECK(Utf8ToCp1251(Cp1251ToUtf8(once)) == once);
    std::string appended = "<p>";
    AppendUtf8AsCp1251(appended, bytes);
    KOVL_FUZZ_CHECK(appended == "<p>" + once);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input{ConstBytes(data, size)};
    const std::uint8_t selector = kovl::fuzz::TakeByte(input);
    switch (static_cast<Argument>(selector % static_cast<std::uint8_t>(Argument::Count))) {
    case Argument::ShortDate:
        ShortDate(input);
        break;
    case Argument::DateAndTime:
        DateAndTime(input);
        break;
    case Argument::RowLimit:
        RowLimit(input);
        break;
    case Argument::Normalisation:
        Normalisation(input);
        break;
    case Argument::Cp1251:
        Cp1251(input);
        break;
    case Argument::Count:
        break;
    }
    return 0;
}
