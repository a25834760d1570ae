#pragma once
// The main window's texts (Results) as JSON, keys named after the window's fields.

#include <nlohmann/json.hpp>

#include "analysis/operation_view.h"
#include "analysis/period_view.h"
#include "analysis/results.h"

namespace kovl::cli {

nlohmann::ordered_json ResultsToJson(const Results& results);
nlohmann::ordered_json PeriodToJson(const PeriodView& period);
nlohmann::ordered_json OperationToJson(const OperationView& view);

} // namespace kovl::cli
