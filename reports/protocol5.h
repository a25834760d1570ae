#pragma once
// Protocol No 5, "Отчёт о работе крана": the crane's work in the interval of the period view.
// It is only viewed; the page goes to the program's folder, not the temporary folder.
//
// The row-limit dialog is that of the other documents (kRowLimitPrompt, ParseRowLimit in
// reports/report_kind.h) with an empty caption.

#include <filesystem>
#include <string>
#include <string_view>

#include "model/outcome.h"
#include "reports/report_context.h"
#include "reports/report_lines.h"

namespace kovl {

// The interval's fields as the period view shows them.
struct PeriodFieldTexts {
    std::string sTimePicker1, sDateEdit1; // start: time of day, date
    std::string sTimePicker2, sDateEdit2; // end
};

// Reads *ctx.period; without a period view the totals are left blank and the cycle table has
// its header row only.
void WriteProtocol5(ReportLines& lines, const ReportContext& ctx, std::string_view title,
                    int rowLimit, const PeriodFieldTexts& interval);

// The document is built with an empty title (the dialog caption is empty too).
std::string Protocol5Title();

// The number of rows of lvLasts as decimal text ("0" without a period view).
std::string ProposedProtocol5RowLimit(const ReportContext& ctx);

ReportLines BuildProtocol5(const ReportContext& ctx, const PeriodFieldTexts& interval,
                           int rowLimit);

// programFolder / "$temp$.html".
std::filesystem::path Protocol5FilePath(const std::filesystem::path& programFolder);

// Replaces the page file with the document in Windows-1251 with CR LF. A failure leaves any
// old page as it was and carries the message box text
// "Ошибка формирования:\n " + title + "\n" + reason.
Status WriteProtocol5File(const std::filesystem::path& programFolder, const ReportLines& lines);

} // namespace kovl
