#pragma once
// The sections protocols No 2, 3 and 4 share: the long-term totals with the load spectra, the
// parameters computed from them, and the last cycles and limiter trips. `n` is the section
// number as printed ("3").

#include <string_view>

#include "reports/report_context.h"
#include "reports/report_lines.h"

namespace kovl {

// Totals of the recorder, the cycle distribution and, when mechanisms are monitored, the
// distribution of the mechanism hours.
void WriteLongTermSection(ReportLines& lines, const ReportContext& ctx, std::string_view n);

// lvLoad as the cycle view shows it, closed by the "Всего" row: the recorder's own cycle
// counter for the crane and the classification cycle counts for the winches.
void WriteCycleDistribution(ReportLines& lines, const ReportContext& ctx);

// lvTimes, closed by the "Всего" row of the mechanism usage hours.
void WriteMechanismHoursDistribution(ReportLines& lines, const ReportContext& ctx);

// Kp, Q, U, A and the winch table (lvCommon3 when winches are monitored, lvCommon otherwise);
// the mechanism table (lvCom2) only when mechanisms are monitored.
void WriteComputedParameters(ReportLines& lines, const ReportContext& ctx, std::string_view n);

// The last cycles (lvLast) and the limiter trips, each cut to the row limit. A row without a
// time is left out and the rows after it keep their list positions as numbers.
void WriteOperationalSection(ReportLines& lines, const ReportContext& ctx, std::string_view n,
                             int rowLimit);

} // namespace kovl
