/*
 * Turns a document kind into its title, a proposed file name, a row limit and the finished lines.
 * The row limit travels as text: one function proposes the length of the cycle list, another
 * parses what comes back. BuildReport takes the title and limit ready-made and passes them to the
 * writer for the kind, which appends to one shared ReportLines.
 */
#include "reports/report_kind.h"

#include <charconv>
#include <cstdint>

#include "reports/journal.h"
#include "reports/protocol1.h"
#include "reports/protocol2.h"
#include "reports/protocol3.h"
#include "reports/protocol4.h"
#include "reports/resource_report.h"
#include "reports/shared_sections.h"

namespace kovl {

const ReportKindInfo& ReportKindDetails(ReportKind kind) {
    for (const ReportKindInfo& info : kReportKinds) {
        if (info.kind == kind)
            return info;
    }
    // A kind absent from the table gets the first entry rather than an error.
    return kReportKinds.front();
}

bool AsksRowLimit(ReportKind kind) {
    return kind != ReportKind::Resource;
}

int ParseRowLimit(std::string_view text) {
    constexpr int kDefault = 10;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    // One sign at most; from_chars takes a minus but no plus.
    std::string_view digits = text;
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        digits = text;
    } else if (!text.empty() && text.front() == '-') {
        digits = text.substr(1);
    }
    // Checked after the sign is removed, so "+-5" gives 10; from_chars alone would accept the "-5"
    // left after the plus.
    if (digits.empty() || digits.front() < '0' || digits.front() > '9')
        return kDefault;
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Trailing characters ("12a") and values beyond int give the default too. A negative number
    // such as "-3" is returned as it is, so callers must expect it.
    if (ec != std::errc() || ptr != end)
        return kDefault;
    return value;
}

std::string ProposedRowLimit(const Results& results) {
    return std::to_string(results.lvLast.size());
}

std::string ReportTitle(ReportKind kind, const Results& results) {
    std::string title(ReportKindDetails(kind).documentName);
    title += " от ";
    title += results.eDateCheck;
    title += "  РП №";
    title += results.eRegNum;
    return title;
}

std::string ProposedReportFileName(std::string_view title) {
    std::string name;
    name.reserve(title.size());
    for (const char c : title) {
        // Where char is signed, UTF-8 bytes of Cyrillic letters are negative and would pass the <
        // 0x20 test, becoming underscores.
        const auto byte = static_cast<unsigned char>(c);
        if (c == ':')
            continue;
        // Dots are replaced as well, "01.02" becoming "01_02", so an extension must be added after
        // this call.
        if (c == '.' || c == '/' || c == '\\' || c == '<' || c == '>' || c == '"' || c == '|' ||
            c == '?' || c == '*' || byte < 0x20 || byte == 0x7F)
            name += '_';
        else
            name += c;
    }
    return name;
}

ReportLines BuildReport(ReportKind kind, const ReportContext& ctx, std::string_view title,
                        int rowLimit) {
    ReportLines lines;
    const Results& r = ctx.results;
    if (kind == ReportKind::Resource) {
        WriteResourceReport(lines, ctx, title);
        return lines;
    }
    // The journal has no list behind it, so SIZE_MAX leaves rowLimit as the bound; elsewhere the
    // limit applies to cycles and trips separately.
    ReserveForTableRows(lines, kind == ReportKind::Journal
                                   ? VisitedRowCount(SIZE_MAX, rowLimit)
                                   : VisitedRowCount(r.lvLast.size(), rowLimit) +
                                         VisitedRowCount(r.lvStop.size(), rowLimit));
    switch (kind) {
    case ReportKind::Protocol1:
        WriteProtocol1(lines, ctx, title, rowLimit);
        break;
    case ReportKind::Protocol2:
        WriteProtocol2(lines, ctx, title, rowLimit);
        break;
    case ReportKind::Protocol3:
        WriteProtocol3(lines, ctx, title, rowLimit);
        break;
    case ReportKind::Protocol4:
        WriteProtocol4(lines, ctx, title, rowLimit);
        break;
    case ReportKind::Journal:
        WriteJournal(lines, ctx, title, rowLimit);
        break;
    case ReportKind::Resource:
        break; // written above
    }
    return lines;
}

} // namespace kovl
