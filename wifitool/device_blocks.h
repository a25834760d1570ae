#pragma once
// The page buffers of the tool, as last read from the device: page 0 (normalisations), the four
// mode pages, page 5 (options), page 6 (identification), page 7 (last operations) and the limiter
// information of pages 22 and 23. The parameter editor, load tuning and service mode share them.

#include <array>

#include "model/mode_record.h"
#include "protocol/page_exchanges.h"
#include "protocol/settings_blocks.h"

namespace kovl {

struct DeviceBlocks {
    PageBytes page0{};
    std::array<PageBytes, kModeCount> modes{};
    PageBytes page5{};
    PageBytes page6{};
    PageBytes page7{};
    LimiterInformationBytes information{};

    // Mode 1..4 (clamped).
    PageBytes& mode(int number) { return modes[ModePage(number) - kFirstModePage]; }
};

} // namespace kovl
