#pragma once
// The remaining-resource assessment as JSON: numbers at full double precision, an unknown as
// null, the nine elements always in their order.

#include <nlohmann/json.hpp>

#include "analysis/resource.h"

namespace kovl {

nlohmann::ordered_json ResourceToJson(const ResourceAssessment& assessment);

} // namespace kovl
