#pragma once
// The grid of the simulator page: per sensor the zero point ("Норм. 0%"), the nominal point
// ("Норм. 100%") and their difference ("Дельта") of the current mode, as taken at preparation.
// Double-clicking a cell of the first two columns moves that sensor's track bar to the number.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "simulator/limiter_model.h"

namespace kovl {

inline constexpr std::array<std::string_view, 3> kNormalisationGridColumns = {
    "Норм. 0%", "Норм. 100%", "Дельта"};
inline constexpr std::array<std::string_view, kSensorCount> kNormalisationGridRows = {
    "Датчик 1", "Датчик 2", "Датчик 3", "Датчик 4"};

struct NormalisationGridRow {
    int zero = 0;
    int nominal = 0;
    int delta = 0;

    bool operator==(const NormalisationGridRow&) const = default;
};

std::array<NormalisationGridRow, kSensorCount> NormalisationGrid(const LimiterModel& model);

// The track-bar position a double-click on (sensor, column) asks for; none for the "Дельта"
// column and for cells outside the grid.
std::optional<int> GridCellTrackBarPosition(const LimiterModel& model, std::size_t sensor,
                                            std::size_t column);

} // namespace kovl
