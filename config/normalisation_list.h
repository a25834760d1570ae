#pragma once
// The normalisation list of the Wi-Fi tool's parameter editor: the 16 rows of page 0 (mode
// major, sensor minor), the edit panel of one row, and the page 0 a write sends, which keeps
// every byte of the page as read but the block and the data version.

#include <array>
#include <cstddef>
#include <string>

#include "model/bytes.h"
#include "model/outcome.h"

namespace kovl {

inline constexpr std::size_t kNormalisationRows = 16;

// "№ Реж.", "№ Дат.", the readings at 0 % and 100 %, "Дельта".
struct NormalisationListRow {
    std::string mode, sensor, zero, nominal, delta;
    bool operator==(const NormalisationListRow&) const = default;
};
using NormalisationList = std::array<NormalisationListRow, kNormalisationRows>;

NormalisationList ShowNormalisationList(ConstBytes page0);

// The edit panel's caption: "Режим №2, Датчик №3".
std::string NormalisationRowCaption(std::size_t row);

// The panel's "Применить": both texts read as whole numbers the block can hold, then put into
// the row with its new "Дельта". A refusal (InvalidInput, the message naming the text) leaves
// the row as it was.
Status PutNormalisationRow(NormalisationList& list, std::size_t row, std::string_view zero,
                           std::string_view nominal);

// The 16 rows into bytes 0..63 of `page0` and the data version 2, 0, 0 into 72..74; every other
// byte stays. All rows or none: a row that does not read refuses and `page0` is unchanged.
Status StoreNormalisationList(const NormalisationList& list, MutableBytes page0);

} // namespace kovl
