/*
 * Builds one JSON object from a resource assessment: the general facts first, then the assumption
 * text, then an array with one object per element. The ordered JSON type keeps keys in the order
 * they are assigned, so moving an assignment moves the key in the output.
 */
#include "reports/resource_json.h"

#include "reports/json_null.h"

namespace kovl {

nlohmann::ordered_json ResourceToJson(const ResourceAssessment& a) {
    nlohmann::ordered_json json;
    json["dateOfReading"] = a.dateOfReading;
    json["installed"] = OrNull(a.installed);
    json["commissioned"] = OrNull(a.commissioned);
    json["recordedYears"] = OrNull(a.recordedYears);
    json["unrecordedYears"] = a.unrecordedYears;
    json["serviceLifeYears"] = a.serviceLifeYears;
    json["assumption"] = kResourceAssumptionText;
    // Made an array explicitly, because a default JSON value is null: an assessment without
    // elements then gives [] here.
    nlohmann::ordered_json elements = nlohmann::ordered_json::array();
    for (const ResourceElement& e : a.elements) {
        nlohmann::ordered_json item;
        item["name"] = e.name;
        item["designGroup"] = OrNull(e.designGroup);
        // Whatever is not Cycles is written as "hours", so a further ResourceUnit value would need
        // its own branch.
        item["unit"] = e.unit == ResourceUnit::Cycles ? "cycles" : "hours";
        item["designDuty"] = OrNull(e.designDuty);
        item["recorded"] = OrNull(e.recorded);
        item["unrecorded"] = OrNull(e.unrecorded);
        item["used"] = OrNull(e.used);
        item["usedPercent"] = OrNull(e.usedPercent);
        item["remaining"] = OrNull(e.remaining);
        item["yearsLeft"] = OrNull(e.yearsLeft);
        item["until"] = OrNull(e.until);
        item["state"] = e.state;
        elements.push_back(std::move(item));
    }
    json["elements"] = std::move(elements);
    return json;
}

} // namespace kovl
