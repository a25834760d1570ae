#pragma once
// Every decoded block of an image as JSON (kovl-cli dump), keys in lowerCamelCase.

#include <nlohmann/json.hpp>

#include "model/recorder_image.h"

namespace kovl::cli {

nlohmann::ordered_json ImageToJson(const RecorderImage& image);

} // namespace kovl::cli
