#pragma once
// The parameter editor's operations on the settings blocks: a block read (CRC-8 checked), a
// block write (acknowledged, then read back and compared), the limiter information of pages 22
// and 23 read and written with its pause between the pages, the clock read and set.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "device/operation.h"
#include "model/outcome.h"
#include "protocol/clock_record.h"
#include "protocol/page_exchanges.h"
#include "protocol/settings_blocks.h"

namespace kovl::device {

inline constexpr const char* kClockNotSetMessage = "Часы прибора не установлены! ";

using PageDone = std::function<void(const Outcome<PageBytes>&)>;
using StatusDone = std::function<void(const Status&)>;

std::unique_ptr<Operation> MakeBlockRead(std::size_t page, PageDone done);
// The failure carries the block's name ("Нормировки не записаны в прибор! ...").
std::unique_ptr<Operation> MakeBlockWrite(std::size_t page, const PageBytes& bytes,
                                          std::string adjusterName, StatusDone done);

std::unique_ptr<Operation>
MakeInformationRead(std::function<void(const Outcome<LimiterInformationBytes>&)> done);
// Page 22, then after kLimiterInformationPagePause page 23; the first failure ends it.
std::unique_ptr<Operation> MakeInformationWrite(const LimiterInformationBytes& text,
                                                StatusDone done);

std::unique_ptr<Operation> MakeClockRead(std::function<void(const Outcome<ClockDateTime>&)> done);
// Day of week 1 = Sunday .. 7 = Saturday; a failure starts "Часы прибора не установлены! ".
std::unique_ptr<Operation> MakeClockWrite(const ClockDateTime& value, int dayOfWeek,
                                          std::string adjusterName, StatusDone done);

} // namespace kovl::device
