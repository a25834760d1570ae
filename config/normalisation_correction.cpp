/*
 * Edits a working copy of the calibration rows and writes it back only on accept. ShowNormir fills
 * the copy and selects the first row, LeaveNormirValue moves the edited texts into the selected
 * row, and RecomputeQnom stores its result through the same path. AcceptNormir reads the rows and
 * not the edit fields, so a text still in eQo or eQnom has to pass through LeaveNormirValue first.
 */
#include "config/normalisation_correction.h"

#include <cmath>
#include <limits>
#include <string>

#include "config/normalisation_rows.h"
#include "model/normalisation_block.h"

namespace kovl {
namespace {

bool HasRow(const NormirForm& form) {
    return form.selected >= 0 && static_cast<std::size_t>(form.selected) < kNormirRowCount;
}

// Indexes without a check, so HasRow must have returned true first.
NormirRow& SelectedRow(NormirForm& form) {
    return form.lvSens[static_cast<std::size_t>(form.selected)];
}

} // namespace

float NominalLoad(const ModeRecord& mode, bool cnbLeb1, bool cnbLeb2) {
    if (cnbLeb1)
        return mode.channelCapacities[0] + mode.channelCapacities[1];
    if (cnbLeb2)
        return mode.channelCapacities[2] + mode.channelCapacities[3];
    return mode.craneCapacity;
}

NormirForm ShowNormir(const CalibrationRows& lvCalibr, const NormirNominalSource& source,
                      const LocaleFormat& locale) {
    NormirForm form; // eNom "1", eReal the same, until a row is selected
    for (std::size_t row = 0; row < kNormirRowCount; ++row)
        form.lvSens[row] = {lvCalibr[row][0], lvCalibr[row][1], lvCalibr[row][2], lvCalibr[row][3]};
    SelectNormirRow(form, 0, source, locale);
    return form;
}

void SelectNormirRow(NormirForm& form, std::size_t row, const NormirNominalSource& source,
                     const LocaleFormat& locale) {
    if (row >= kNormirRowCount)
        return;
    // The edit fields are overwritten from here on; texts not yet stored by LeaveNormirValue are
    // lost.
    form.selected = static_cast<int>(row);
    const NormirRow& selected = form.lvSens[row];
    form.eSensor = selected.mode;
    form.eSensor += "  ";
    form.eSensor += selected.sensor;
    form.eQo = selected.qo;
    form.eQnom = selected.qnom;
    // Four consecutive rows share a mode, so row 6 takes modes[1].
    const ModeRecord& mode = source.modes[row / 4];
    form.eNom = FormatFixed(NominalLoad(mode, source.cnbLeb1, source.cnbLeb2), 2, locale);
    // Equal loads give a ratio of 1, so recomputing leaves Qном as it is until one of them is
    // edited.
    form.eReal = form.eNom;
    form.sbScaleEnabled = true;
}

Status LeaveNormirValue(NormirForm& form) {
    if (!HasRow(form))
        return Success();
    NormirRow& row = SelectedRow(form);
    const Outcome<std::int16_t> zero = ParseNormalisationText(form.eQo);
    const Outcome<std::int16_t> nominal = ParseNormalisationText(form.eQnom);
    // One bad text puts back both fields, so a valid edit in the other is dropped too.
    if (!zero || !nominal) {
        form.eQo = row.qo;
        form.eQnom = row.qnom;
        return zero ? nominal.failure() : zero.failure();
    }
    row.qo = std::to_string(zero.value());
    row.qnom = std::to_string(nominal.value());
    form.sbScaleEnabled = true; // the list changed
    return Success();
}

void RecomputeQnom(NormirForm& form, const LocaleFormat& locale) {
    if (!HasRow(form))
        return;
    const Outcome<std::int16_t> zero = ParseNormalisationText(form.eQo);
    const Outcome<std::int16_t> full = ParseNormalisationText(form.eQnom);
    const std::optional<double> nominal = ParseDecimal(form.eNom, locale);
    const std::optional<double> real = ParseDecimal(form.eReal, locale);
    if (!zero || !full || !nominal || !real || *real == 0.0)
        return;
    const float qo = zero.value();
    const float qnom = full.value();
    const float ratio = static_cast<float>(*nominal) / static_cast<float>(*real);
    // With Qо 100, Qном 1100, nominal 10 and real 20 this gives 100 + 1000 x 0.5 = 600.
    const float value = std::trunc(qo + (qnom - qo) * ratio);
    // A tiny real load can pass the zero test as a double and still become 0 as a float; the
    // infinity or NaN that follows stops here. The range test must also come before the cast to
    // int, which is undefined for values int cannot hold.
    if (!std::isfinite(value) || value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max())
        return;
    form.eQnom = std::to_string(static_cast<int>(value));
    if (!LeaveNormirValue(form))
        return;
    // Must follow LeaveNormirValue, which enables the button. Left enabled, a second press would
    // scale the result again, turning 600 into 350.
    form.sbScaleEnabled = false;
}

Status AcceptNormir(const NormirForm& form, CalibrationRows& lvCalibr, MutableBytes page0) {
    // All rows are parsed before the first write, so a refusal leaves both the list and the page
    // untouched.
    const Outcome<NormalisationBlock> read =
        ReadNormalisationRows(form.lvSens, &NormirRow::qo, &NormirRow::qnom);
    if (!read)
        return read.failure();
    const NormalisationBlock& block = read.value();
    for (std::size_t row = 0; row < kNormirRowCount; ++row) {
        const NormirRow& source = form.lvSens[row];
        lvCalibr[row] = {source.mode,
                         source.sensor,
                         source.qo,
                         source.qnom,
                         std::to_string(Span(block[row / 4][row % 4])),
                         std::string()};
    }
    EncodeNormalisationBlock(block, page0);
    return Success();
}

} // namespace kovl
