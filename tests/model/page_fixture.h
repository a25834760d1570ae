#pragma once
// A page buffer filled with one byte, to show which bytes a codec touches.

#include <array>
#include <cstdint>

#include "model/recorder_image.h"

namespace kovl::test {

using Page = std::array<std::uint8_t, kPageSize>;

inline Page FilledPage(std::uint8_t value) {
    Page page;
    page.fill(value);
    return page;
}

} // namespace kovl::test
