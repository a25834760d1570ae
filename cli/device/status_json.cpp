#include "cli/device/status_json.h"

#include <string>

#include "protocol/status_texts.h"

namespace kovl::cli {

namespace {

using Json = nlohmann::ordered_json;

// The CLI speaks Russian conventions, as the windows do on a Russian system.
constexpr const char* kDecimalSeparator = ",";

} // namespace

Json StatusToJson(const StatusRecord& record, const ReplyCrc& crc) {
    Json lists = Json::array();
    for (const StatusListGroup& group : kStatusListGroups) {
        Json items = Json::array();
        const StatusItemTexts& texts = StatusItems(group.statusByte);
        for (std::size_t bit = 0; bit < texts.size(); ++bit)
            items.push_back({{"text", std::string(texts[bit])},
                             {"checked", ((record.bits[group.statusByte] >> bit) & 1) != 0}});
        lists.push_back({{"caption", std::string(group.caption)}, {"items", items}});
    }
    Json values = Json::object();
    for (const auto& rows :
         {LeftValueRows(record, kDecimalSeparator), RightValueRows(record, kDecimalSeparator)})
        for (const StatusValueRow& row : rows)
            values[std::string(row.name)] = row.value;
    return Json{{"caption", MonitoringCaption(crc)}, {"lists", lists}, {"values", values}};
}

} // namespace kovl::cli
