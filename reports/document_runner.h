#pragma once
// From the operator's choice to the document file, the one way the main window's documents and
// the period page's protocol No 5 take: the document is built in one buffer that already holds
// the file's bytes (Windows-1251, CR LF) and replaces the file in one step.

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "model/outcome.h"
#include "reports/protocol5.h"
#include "reports/report_context.h"
#include "reports/report_kind.h"
#include "reports/report_lines.h"

namespace kovl {

// One of the five documents of the main window, or protocol No 5 of ctx.period over the
// interval the period page shows.
using DocumentChoice = std::variant<ReportKind, PeriodFieldTexts>;

struct Document {
    std::string title; // in the document's head and in the failure messages
    ReportLines lines;

    // What the file holds.
    std::string_view Bytes() const { return lines.Bytes(); }
};

// ReportTitle for the five; protocol No 5 has none.
std::string DocumentTitle(const DocumentChoice& choice, const Results& results);

Document BuildDocument(const DocumentChoice& choice, const ReportContext& ctx, int rowLimit);

// Replaces `file` with the lines' bytes. A failure leaves any old file as it was and carries the
// message box text "Ошибка формирования:\n " + title + "\n" + reason.
Status WriteDocument(const std::filesystem::path& file, std::string_view title,
                     const ReportLines& lines);

// Builds the document and writes it to `file`; the document comes back for printing or saving.
Outcome<Document> RunDocument(const DocumentChoice& choice, const ReportContext& ctx, int rowLimit,
                              const std::filesystem::path& file);

} // namespace kovl
