#pragma once
// The documents the operator can ask for, their names, and the texts proposed around them.

#include <array>
#include <string>
#include <string_view>

#include "analysis/results.h"
#include "reports/report_context.h"
#include "reports/report_lines.h"

namespace kovl {

// The tag of the menu item that was chosen.
enum class ReportKind { Protocol1 = 1, Protocol2, Protocol3, Protocol4, Journal, Resource };

struct ReportKindInfo {
    ReportKind kind;
    std::string_view documentName; // in the title and the row-limit dialog caption
    std::string_view menuCaption;
    std::string_view menuHint;
};

inline constexpr std::array<ReportKindInfo, 6> kReportKinds = {{
    {ReportKind::Protocol1, "ПРОТОКОЛ №1", "Протокол №1 (проверка РП)", "Протокол проверки РП"},
    {ReportKind::Protocol2, "ПРОТОКОЛ №2", "Протокол №2 (использование крана)",
     "Протокол проверки эффективности использования крана"},
    {ReportKind::Protocol3, "ПРОТОКОЛ №3", "Протокол №3 (для экспертизы)",
     "Протокол обработки информации РП для составления заключения экспертизы промышленной "
     "безопасности крана"},
    {ReportKind::Protocol4, "ПРОТОКОЛ №4", "Протокол №4 (авария крана)",
     "Протокол обработки информации РП при расследовании аварии крана"},
    {ReportKind::Journal, "ЖУРНАЛ", "Журнал (проверка РП)",
     "Журнал проверки РП при подготовке Протокола №1"},
    {ReportKind::Resource, "ОЦЕНКА ОСТАТОЧНОГО РЕСУРСА", "Оценка остаточного ресурса",
     "Оценка остаточного расчётного ресурса крана и его механизмов"},
}};

inline constexpr const char* kRowLimitPrompt =
    "Введите максимальное количество отображаемых циклов:";
inline constexpr const char* kTempReportFileName = "$temp$.html";

const ReportKindInfo& ReportKindDetails(ReportKind kind);

// The resource assessment lists no cycles: no row limit is asked for it.
bool AsksRowLimit(ReportKind kind);

// The entered row limit: an optionally signed decimal integer, blanks around it allowed.
// Anything else (including a number beyond int) gives 10. Zero and negative values are kept;
// the tables then get no rows.
int ParseRowLimit(std::string_view text);

// The number of rows of the last-cycles list, as decimal text.
std::string ProposedRowLimit(const Results& results);

// Document name + " от " + reading date + "  РП №" + recorder number (not escaped).
std::string ReportTitle(ReportKind kind, const Results& results);

// The title with "." replaced by "_" and ":" removed. Path separators and the characters a
// file name cannot hold become "_" too, so the recorder number read from the image can never
// send the saved file outside the chosen folder.
std::string ProposedReportFileName(std::string_view title);

// A fresh document of the kind.
ReportLines BuildReport(ReportKind kind, const ReportContext& ctx, std::string_view title,
                        int rowLimit);

} // namespace kovl
