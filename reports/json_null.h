#pragma once
// The JSON files' one rule for what is not known: null, never an empty text or a zero.

#include <optional>

#include <nlohmann/json.hpp>

namespace kovl {

template <class T> nlohmann::ordered_json OrNull(const std::optional<T>& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

} // namespace kovl
