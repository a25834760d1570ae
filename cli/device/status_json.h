#pragma once
// One status record as `kovl-cli wifi-status` prints it: the monitoring window's caption, its
// eight check lists and its two value tables, under the window's own texts.

#include <nlohmann/json.hpp>

#include "protocol/replies.h"
#include "protocol/status_record.h"

namespace kovl::cli {

nlohmann::ordered_json StatusToJson(const StatusRecord& record, const ReplyCrc& crc);

} // namespace kovl::cli
