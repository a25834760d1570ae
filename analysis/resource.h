#pragma once
// The remaining design resource of the crane, of its winches and of its mechanisms: how much of
// each design group's duty the recorded life and the life before the recorder have used, and how
// long the rest lasts at the recorded rate. One pure function over the image as read (never
// combined with a previous file: the resource counts the whole recorded life), the thirteen
// classification rows computed from the installation date and the passport.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/results.h"
#include "model/Structu.h"
#include "model/identification_page.h"
#include "model/recorder_image.h"

namespace kovl {

class Session;

inline constexpr const char* kResourceWithinText = "в пределах ресурса";
inline constexpr const char* kResourceNearText = "ресурс близок к исчерпанию";
inline constexpr const char* kResourceExhaustedText = "ресурс исчерпан";
inline constexpr const char* kResourceNoDataText = "нет данных";

// The work before the recorder was fitted is not known: it is taken at design duty.
inline constexpr const char* kResourceAssumptionText =
    "Работа крана до установки регистратора параметров (от даты ввода крана в эксплуатацию до "
    "даты установки РП) не зарегистрирована: она принята равной расчётной, то есть доле "
    "расчётного ресурса, равной доле этого периода в нормативном сроке службы крана.";
// The classification of the reporting period extrapolates over the service life in its own way.
inline constexpr const char* kResourceComparisonText =
    "Группы классификации, рассчитанные за отчётный период, получены иначе и с этой оценкой не "
    "сравниваются.";

// The state thresholds, in percent of the design duty.
inline constexpr double kResourceNearPercent = 80.0;
inline constexpr double kResourceExhaustedPercent = 100.0;
// A rate needs at least this much recorded time.
inline constexpr double kShortestRecordedDays = 30.0;

enum class ResourceUnit { Cycles, Hours };

// Elements in their fixed order: the crane, winches 1..4, mechanisms 1..4.
inline constexpr std::size_t kResourceElementCount = 9;
inline constexpr std::array<std::string_view, kResourceElementCount> kResourceElementNames = {
    "Кран",       "Лебёдка 1",  "Лебёдка 2",  "Лебёдка 3", "Лебёдка 4",
    "Механизм 1", "Механизм 2", "Механизм 3", "Механизм 4"};

struct ResourceElement {
    std::string name;
    ResourceUnit unit = ResourceUnit::Cycles;
    std::optional<std::string> designGroup; // "A4", "M5" (Latin letters)
    std::optional<double> designDuty;       // D
    std::optional<double> recorded;         // R
    std::optional<double> unrecorded;       // U
    std::optional<double> used;             // R + U
    std::optional<double> usedPercent;
    std::optional<double> remaining;
    std::optional<double> yearsLeft;
    std::optional<std::string> until; // "DD.MM.YYYY"
    std::string state = kResourceNoDataText;
};

struct ResourceAssessment {
    std::string dateOfReading;               // the main window's text, empty when not set
    std::optional<std::string> installed;    // "DD.MM.YYYY"
    std::optional<std::string> commissioned; // "DD.MM.YYYY"
    std::optional<double> recordedYears;     // y
    double unrecordedYears = 0;              // a
    int serviceLifeYears = 0;                // L
    std::array<ResourceElement, kResourceElementCount> elements;
};

// "A4", "А4", "a4", "4" (blanks around ignored) -> 4; anything else, or a digit outside 1..8,
// gives nothing.
std::optional<int> ParseCraneDesignGroup(std::string_view text);
// Field `index` (0..3) of "(5;3;-;-)": brackets optional, fields split at ";" and trimmed, each
// a digit 1..8 with an optional "M" (Latin or Cyrillic, either case) before it.
std::optional<int> ParseMechanismDesignGroup(std::string_view text, std::size_t index);

// Upper bound of each group's equivalent full-load duty: cycles for A1..A8, hours for M1..M8.
// Nothing outside 1..8.
std::optional<double> CraneDesignDuty(int group);
std::optional<double> MechanismDesignDuty(int group);

// "DD.MM.YYYY", a day that exists, blanks around ignored; nothing else.
std::optional<CivilDate> ParseCommissioningDate(std::string_view text);

// The state of a used share; nothing known gives "нет данных".
std::string ResourceState(std::optional<double> usedPercent);

ResourceAssessment
AssessResource(const RecorderImage& image,
               const std::array<ClassificationRow, kClassificationRowCount>& rows,
               const IdentificationPage& passport);

// The assessment of the session's reading: its classification as loaded (from the installation
// date, before any combination) and the passport and dates of its image.
ResourceAssessment AssessSessionResource(const Session& session);

// The assessment of an image as it stands, classified from its installation date (right for a
// reading that was not combined with a previous file).
ResourceAssessment AssessImageResource(const RecorderImage& image);

// "DD.MM.YYYY" of a date-time's day.
std::string ResourceDateText(DateTime value);

} // namespace kovl
