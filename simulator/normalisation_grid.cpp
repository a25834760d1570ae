/*
 * Reads the normalisation points held in the limiter model, as one row per sensor for display or
 * as the single number behind a cell, and leaves the model unchanged.
 */
#include "simulator/normalisation_grid.h"

namespace kovl {

std::array<NormalisationGridRow, kSensorCount> NormalisationGrid(const LimiterModel& model) {
    std::array<NormalisationGridRow, kSensorCount> rows{};
    for (std::size_t k = 0; k < kSensorCount; ++k) {
        const NormalisationPair& points = model.sensors[k].points;
        rows[k] = {points.zero, points.nominal, Span(points)};
    }
    return rows;
}

std::optional<int> GridCellTrackBarPosition(const LimiterModel& model, std::size_t sensor,
                                            std::size_t column) {
    // Checked before the lookup, so a row outside the grid never indexes the sensors.
    if (sensor >= kSensorCount)
        return std::nullopt;
    const NormalisationPair& points = model.sensors[sensor].points;
    switch (column) {
    case 0:
        return points.zero;
    case 1:
        return points.nominal;
    default:
        return std::nullopt;
    }
}

} // namespace kovl
