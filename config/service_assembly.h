#pragma once
// Assembling pages 0..7 for a write-back: what the checked operations ask the recorder to do,
// who asks, and the data they carry (clock, passport, normalisation). Both ways of writing
// ("Записать в ПСИ", "Записать в файл") run it first; nothing is written when it fails.
//
// The steps run on a copy of the pages, so a refusal halfway (a wrong year) leaves the image as
// it was: no page 6 cleared, no bits set.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/format.h"
#include "analysis/results.h"
#include "config/identification_assembly.h"
#include "config/service_operations.h"
#include "model/Structu.h"
#include "model/bytes.h"
#include "model/outcome.h"
#include "model/recorder_image.h"

namespace kovl {

inline constexpr std::size_t kServicePageCount = 8; // pages 0..7
using ServicePages = std::array<std::uint8_t, kServicePageCount * kPageSize>;

inline constexpr const char* kClockBlockMessage = "Ошибка при формировании блока данных часов!";
inline constexpr const char* kEraseQuestion = "Выбрана очистка регистратора параметров. Данные "
                                              "будут уничтожены!\nПродолжить выполнение?";

// Qo and Qном of one row of the normalisation list (row = 4 x (mode - 1) + sensor - 1).
struct NormalisationRowText {
    std::string qo, qnom;
};

struct ServiceForm {
    ServiceOperationChecks checks;
    // The clock pickers: RTCDate (day, month, year) and RTCTime (hour, minute).
    CivilDate RTCDate{2000, 1, 1};
    int rtcHour = 0, rtcMinute = 0;
    ServicePassport passport;
    std::array<NormalisationRowText, 16> normalisation;
};

// The passport fields and the normalisation list of the window's working model; the boxes and
// the clock are the page's own. An ОТК date text that does not read as a date gives no date.
ServiceForm ServiceFormFromResults(const Results& results, const LocaleFormat& locale);

struct OperatorIdentity {
    std::string name;
    std::string accessCode;
};

// The two points at which the assembly asks the user.
struct ServiceAssemblyPrompts {
    // First of all, the operator identification dialog: nothing when it is not closed with OK.
    std::function<std::optional<OperatorIdentity>()> identify;
    // When erasing is selected, the question with Yes and No; none given counts as No.
    std::function<bool(std::string_view question)> confirm;
};

// The whole assembly over a copy of `pages` (pages 0..7, at least 4224 bytes). Fails with Cancelled
// (no message) when the identification is not given, with InvalidInput and the message to show
// when a step refuses; the caller then writes nothing.
Outcome<ServicePages> AssembleServicePages(ConstBytes pages, const ServiceForm& form,
                                           const ServiceAssemblyPrompts& prompts,
                                           const LocaleFormat& locale);

// The same, committed into pages 0..7 of `image` only when every step passed.
Status AssembleServiceBlocks(RecorderImage& image, const ServiceForm& form,
                             const ServiceAssemblyPrompts& prompts, const LocaleFormat& locale);

} // namespace kovl
