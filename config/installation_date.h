#pragma once
// When a recorder's installation date may be changed.

#include <cstdint>

namespace kovl {

// A new installation date is taken only after a factory (OTK) check date that precedes it.
bool InstallationDateAcceptable(std::int32_t otkDay, std::int32_t newDay);

} // namespace kovl
