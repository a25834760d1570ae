#pragma once
// Section writers several documents share. `n` is the section number as printed ("2").

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/period_view.h"
#include "reports/report_context.h"
#include "reports/report_lines.h"

namespace kovl {

// The heading "n. title" and the paragraph the section's lines stand in.
void WriteSectionOpening(ReportLines& lines, std::string_view n, std::string_view title);

void WriteCraneIdentification(ReportLines& lines, const ReportContext& ctx, std::string_view n);

// Includes the sensor settings table: the sensors of the modes in use whose channel is used
// on its own or as part of a pair.
void WriteRecorderIdentification(ReportLines& lines, const ReportContext& ctx, std::string_view n);

// One row of the sensor settings table from an lvCalibr row (mode, sensor, Qo, Qnom, ...).
void WriteSensorSettingsRow(ReportLines& lines, const std::array<std::string, 6>& calibration);

// Blank lines for the inspector's handwriting.
void WriteCheckConditions(ReportLines& lines, const ReportContext& ctx, std::string_view n);

// A field of zero length gets a blank line to fill in; a text of blanks counts as filled.
void WriteSpecialistSection(ReportLines& lines, const ReportContext& ctx, std::string_view n);
// The same lines without the heading and the paragraph opening.
void WriteSpecialistFields(ReportLines& lines, const ReportContext& ctx);

void WriteConclusionBlock(ReportLines& lines);

// The head of the record tables (trips, cycles): ruled table, "№", "Дата/время", the four
// winches, the crane, the mechanisms when monitored, "Состояние".
void WriteRecordTableHead(ReportLines& lines, bool mechanisms);

// A record table: the head, then the rows of the list, newest first, cut to the row limit, then
// `closing`. A row without a time is left out and the rows after it keep their list positions
// as numbers. The cycle and trip lists of the window (mechanism columns when `mechanisms`) and
// the cycles of the period view (never with mechanisms) are printed alike.
void WriteRecordTable(ReportLines& lines, const std::vector<OperationalRow>& rows, bool mechanisms,
                      int rowLimit, std::string_view closing);
void WriteRecordTable(ReportLines& lines, const std::vector<PeriodRow>& rows, int rowLimit,
                      std::string_view closing);

// The limiter trips of lvStop.
void WriteTripTable(ReportLines& lines, const ReportContext& ctx, int rowLimit);

// Number of list positions a table visits: the smaller of the list size and the limit.
std::size_t VisitedRowCount(std::size_t listSize, int rowLimit);

// Table rows are nearly all of a long document: room for `rows` of them is made up front, so
// the buffers are not regrown again and again. An overestimate costs only untouched memory.
void ReserveForTableRows(ReportLines& lines, std::size_t rows);

} // namespace kovl
