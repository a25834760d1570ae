/*
 * Compares two day numbers, so an equal day or a check day of zero or below refuses the change.
 */
#include "config/installation_date.h"

namespace kovl {

bool InstallationDateAcceptable(std::int32_t otkDay, std::int32_t newDay) {
    return otkDay > 0 && otkDay < newDay;
}

} // namespace kovl
