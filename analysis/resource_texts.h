#pragma once
// The remaining-resource assessment as the page and the document show it, formatted once.

#include <array>
#include <string>
#include <string_view>

#include "analysis/format.h"
#include "analysis/resource.h"

namespace kovl {

inline constexpr std::size_t kResourceColumnCount = 10;
inline constexpr std::array<std::string_view, kResourceColumnCount> kResourceColumnCaptions = {
    "Элемент",         "Группа",  "Расчётный ресурс", "Учтено РП", "До установки РП",
    "Использовано, %", "Остаток", "Осталось лет",     "Ресурс до", "Состояние"};

// What an unknown value shows.
inline constexpr const char* kUnknownText = "—";

std::array<std::string, kResourceColumnCount> ResourceRowTexts(const ResourceElement& element,
                                                               const LocaleFormat& locale);

// The facts the assessment stands on, as captions and texts.
struct ResourceFactTexts {
    std::string dateOfReading, installed, commissioned, recordedYears, unrecordedYears, serviceLife;
};
ResourceFactTexts ResourceFacts(const ResourceAssessment& assessment, const LocaleFormat& locale);

// "циклов" or "ч", after a duty.
std::string_view ResourceUnitText(ResourceUnit unit);

} // namespace kovl
