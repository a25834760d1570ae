/*
 * Turns a finished assessment into display strings, ten per element plus one set of facts for the
 * whole crane. Absent optionals become the dash of kUnknownText, so a missing figure is not
 * mistaken for zero.
 */
#include "analysis/resource_texts.h"

namespace kovl {
namespace {

std::string OrUnknown(const std::optional<std::string>& text) {
    return text ? *text : std::string(kUnknownText);
}

std::string Amount(const std::optional<double>& value, int decimals, const LocaleFormat& locale) {
    return value ? FormatGrouped(*value, decimals, locale) : std::string(kUnknownText);
}

std::string Fixed(const std::optional<double>& value, const LocaleFormat& locale) {
    return value ? FormatFixed(*value, 1, locale) : std::string(kUnknownText);
}

} // namespace

std::string_view ResourceUnitText(ResourceUnit unit) {
    return unit == ResourceUnit::Cycles ? "циклов" : "ч";
}

std::array<std::string, kResourceColumnCount> ResourceRowTexts(const ResourceElement& e,
                                                               const LocaleFormat& locale) {
    std::string duty = Amount(e.designDuty, 0, locale);
    // The unit follows only a known duty; an absent one stays a bare dash.
    if (e.designDuty) {
        duty += ' ';
        duty += ResourceUnitText(e.unit);
    }
    // The texts pair with kResourceColumnCaptions by position alone, so both must change together.
    return {e.name,
            OrUnknown(e.designGroup),
            std::move(duty),
            Amount(e.recorded, 1, locale),
            Amount(e.unrecorded, 1, locale),
            Fixed(e.usedPercent, locale),
            Amount(e.remaining, 1, locale),
            Fixed(e.yearsLeft, locale),
            OrUnknown(e.until),
            e.state};
}

ResourceFactTexts ResourceFacts(const ResourceAssessment& a, const LocaleFormat& locale) {
    // An empty string marks the unset date here, while unrecordedYears and serviceLifeYears are
    // plain numbers and show 0 as a figure.
    return {a.dateOfReading.empty() ? std::string(kUnknownText) : a.dateOfReading,
            OrUnknown(a.installed),
            OrUnknown(a.commissioned),
            Fixed(a.recordedYears, locale),
            FormatFixed(a.unrecordedYears, 1, locale),
            std::to_string(a.serviceLifeYears)};
}

} // namespace kovl
