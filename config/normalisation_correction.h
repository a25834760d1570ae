#pragma once
// The normalisation correction dialog (NormalisationCorrectionDialog): a working copy of the 16
// rows of the normalisation list, Qо and Qном of the selected row edited by hand or Qном recomputed
// from a reference load; accepting copies the rows back into the list and the normalisation block.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/format.h"
#include "model/bytes.h"
#include "model/mode_record.h"
#include "model/outcome.h"

namespace kovl {

inline constexpr std::string_view kNormirCaption = "Коррекция нормировки ";
inline constexpr std::size_t kNormirRowCount = 16;

// The main window's lvCalibr: mode, sensor, Qо, Qном, Qном-Qо, Qтек.
using CalibrationRows = std::array<std::array<std::string, 6>, kNormirRowCount>;

struct NormirRow {
    std::string mode, sensor, qo, qnom; // "Режим", "Датчик", "Qо", "Qном"
    bool operator==(const NormirRow&) const = default;
};

// The dialog's controls; row index = 4 x (mode - 1) + (sensor - 1).
struct NormirForm {
    std::array<NormirRow, kNormirRowCount> lvSens;
    int selected = -1;
    std::string eSensor, eQo, eQnom;
    std::string eNom = "1", eReal = "1";
    bool sbScaleEnabled = true;

    bool operator==(const NormirForm&) const = default;
};

// Where the nominal load of a row comes from: the capacities of the four mode pages and the two
// pair boxes of the mode editor as it shows them now.
struct NormirNominalSource {
    std::array<ModeRecord, 4> modes{};
    bool cnbLeb1 = false, cnbLeb2 = false;
};

// Pair 1 ticked: channels 1 + 2; else pair 2 ticked: channels 3 + 4; else the crane capacity.
float NominalLoad(const ModeRecord& mode, bool cnbLeb1, bool cnbLeb2);

// On show: the rows copied, the first one selected.
NormirForm ShowNormir(const CalibrationRows& lvCalibr, const NormirNominalSource& source,
                      const LocaleFormat& locale);

// Selecting row `row` (outside 0..15 changes nothing): the sensor, its values, the nominal load
// "0.00" in eNom and eReal.
void SelectNormirRow(NormirForm& form, std::size_t row, const NormirNominalSource& source,
                     const LocaleFormat& locale);

// Leaving eQo or eQnom: both stored into the selected row as whole numbers. A text that is not
// a whole number the normalisation block can hold (-32768..32767) is refused with its message,
// and both fields are put back from the row.
Status LeaveNormirValue(NormirForm& form);

// sbScale: Qном = Qо + (Qном - Qо) x (nominal / real) in single precision, truncated toward
// zero, stored as on leaving the field; sbScale is then disabled. Anything that does not compute
// (a field that is not a number, real 0, a result the block cannot hold) changes nothing and
// says nothing.
void RecomputeQnom(NormirForm& form, const LocaleFormat& locale);

// bbUpdate: each list row becomes the dialog's row with Qном-Qо after it (Qтек is not kept) and
// the normalisation block (page 0 bytes 0..63) is rewritten from them. All rows or none: a row
// that does not read as whole numbers refuses the accept and nothing changes.
Status AcceptNormir(const NormirForm& form, CalibrationRows& lvCalibr, MutableBytes page0);

} // namespace kovl
