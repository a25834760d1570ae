/*
 * Turns the normalisation block of page 0 into rows of text, replaces single rows from typed texts
 * and writes the rows back into the page. Showing and editing both build a row through Row, so the
 * difference column always matches the two numbers beside it. Storing parses the texts again and
 * ignores that column.
 */
#include "config/normalisation_list.h"

#include "config/normalisation_rows.h"
#include "model/normalisation_block.h"
#include "model/recorder_image.h"

namespace kovl {

namespace {

constexpr std::size_t kSensorsPerMode = 4;

// Row 6 is mode 6 / 4 + 1 = 2 and sensor 6 % 4 + 1 = 3.
std::string RowMode(std::size_t row) {
    return "Режим №" + std::to_string(row / kSensorsPerMode + 1);
}

std::string RowSensor(std::size_t row) {
    return "Датчик №" + std::to_string(row % kSensorsPerMode + 1);
}

NormalisationListRow Row(std::size_t row, NormalisationPair pair) {
    return {RowMode(row), RowSensor(row), std::to_string(pair.zero), std::to_string(pair.nominal),
            std::to_string(Span(pair))};
}

} // namespace

NormalisationList ShowNormalisationList(ConstBytes page0) {
    const NormalisationBlock block = DecodeNormalisationBlock(page0);
    NormalisationList list;
    for (std::size_t row = 0; row < kNormalisationRows; ++row)
        list[row] = Row(row, block[row / kSensorsPerMode][row % kSensorsPerMode]);
    return list;
}

std::string NormalisationRowCaption(std::size_t row) {
    std::string caption = RowMode(row);
    caption += ", ";
    caption += RowSensor(row);
    return caption;
}

Status PutNormalisationRow(NormalisationList& list, std::size_t row, std::string_view zero,
                           std::string_view nominal) {
    if (row >= kNormalisationRows)
        return Failure{FailureKind::InvalidInput, "Нет такой строки нормировок"};
    // Both texts are parsed before the row is assigned; if both are bad, the message for the zero
    // reading is returned.
    const auto zeroValue = ParseNormalisationText(zero);
    if (!zeroValue)
        return zeroValue.failure();
    const auto nominalValue = ParseNormalisationText(nominal);
    if (!nominalValue)
        return nominalValue.failure();
    list[row] = Row(row, {zeroValue.value(), nominalValue.value()});
    return Success();
}

Status StoreNormalisationList(const NormalisationList& list, MutableBytes page0) {
    // Checked first because the encoder and the version stamp both write into the page.
    if (page0.size() < kPageSize)
        return Failure{FailureKind::InvalidInput, "Страница 0 должна занимать 528 байт"};
    const Outcome<NormalisationBlock> block =
        ReadNormalisationRows(list, &NormalisationListRow::zero, &NormalisationListRow::nominal);
    if (!block)
        return block.failure();
    EncodeNormalisationBlock(block.value(), page0);
    // Reached only after the rows have parsed, so a refused list does not change the version; its
    // bytes lie beyond the block just written.
    StampDataVersion(page0);
    return Success();
}

} // namespace kovl
