#pragma once
// The normalisation list's Qo and Qном texts read back into the block, as every editor of the
// list reads them: all 16 rows or none.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/normalisation_block.h"
#include "model/outcome.h"

namespace kovl {

// Row r (= 4 x mode + sensor, both from 0) gives its `zero` and `nominal` texts, read as whole
// numbers the block holds, row by row and Qo before Qном; the first that does not read refuses
// with its message.
template <typename Row>
Outcome<NormalisationBlock> ReadNormalisationRows(const std::array<Row, 16>& rows,
                                                  std::string Row::*zero,
                                                  std::string Row::*nominal) {
    NormalisationBlock block{};
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const Outcome<std::int16_t> zeroValue = ParseNormalisationText(rows[row].*zero);
        if (!zeroValue)
            return zeroValue.failure();
        const Outcome<std::int16_t> nominalValue = ParseNormalisationText(rows[row].*nominal);
        if (!nominalValue)
            return nominalValue.failure();
        block[row / 4][row % 4] = {zeroValue.value(), nominalValue.value()};
    }
    return block;
}

} // namespace kovl
