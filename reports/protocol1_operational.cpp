/*
 * Prints the last cycles with a registered and a blank observed column for each load, followed by
 * the limiter trips. Captions, crane load, mechanisms and state come ready as text from lvLast,
 * but the winch loads are taken from the raw ring record that the row's slot points to. One
 * mechanisms flag steers both the head and the rows, so that their columns agree.
 */
#include "reports/protocol1.h"

#include <string>
#include <string_view>
#include <vector>

#include "model/ring_records.h"
#include "reports/registered_load.h"
#include "reports/report_fragments.h"
#include "reports/shared_sections.h"

namespace kovl {
namespace {

constexpr Markup kCell = "<TD width=\"5%\" align=\"center\">&nbsp;";

// Two head rows: number, time, mechanisms and state span both, and each load splits into a pair
// below. That makes 2 + 5 * 2 + 1 = 13 columns, or 17 with the four mechanisms; WriteCycleRow must
// print the same number of cells in the same order.
void WriteCycleHeader(ReportLines& lines, bool mechanisms) {
    lines.AppendLine(kRuledTable);
    lines.AppendLine("<TR>");
    lines.AppendLine("<TH width=\"3%\" align=\"center\" rowspan=\"2\">№</TH>");
    lines.AppendLine("<TH width=\"12%\" align=\"center\" rowspan=\"2\">Дата/время</TH>");
    constexpr const char* kPairHead = "<TH width=\"10%\" align=\"center\" colspan=\"2\">";
    for (int k = 1; k <= 4; ++k)
        lines.AppendLine(kPairHead, "Лебедка №", k, "</TH>");
    lines.AppendLine(kPairHead, "Кран</TH>");
    if (mechanisms) {
        for (int k = 1; k <= 4; ++k)
            lines.AppendLine("<TH width=\"6%\" align=\"center\" rowspan=\"2\">Мех. ", k, "</TH>");
    }
    lines.AppendLine("<TH width=\"20%\" align=\"center\" rowspan=\"2\">Состояние</TH></TR>");
    lines.AppendLine("<TR>");
    constexpr const char* kSubHead = "<TH width=\"5%\" align=\"center\">";
    for (int k = 0; k < 5; ++k) {
        lines.AppendLine(kSubHead, "Рег.</TH>");
        lines.AppendLine(kSubHead, k == 0 ? "Фак.</TH>" : "Факт.</TH>");
    }
}

// A load text depends only on the record's mode, the winch and its percentage, and the same few
// recur across thousands of cycles: each is formatted once.
class RegisteredLoadTexts {
  public:
    // One slot per mode (4), winch (4) and load value (256), 4096 in all, empty until first asked
    // for.
    explicit RegisteredLoadTexts(const ReportContext& ctx) : ctx_(ctx), texts_(4 * 4 * 256) {}

    // The view points into texts_, which is never resized, so it stays valid as long as this
    // object does.
    std::string_view Text(const RingRecord& record, int winch) {
        const auto w = static_cast<std::size_t>(winch - 1);
        const auto mode = static_cast<std::size_t>(RecordModeNumber(record) - 1);
        // Mode and winch count from 1 and are shifted to 0: mode 2, winch 3 and load 100 give (1 *
        // 4 + 2) * 256 + 100 = 1636. A mode or winch outside 1..4 would index the wrong slot or
        // leave the vector.
        std::string& text = texts_[(mode * 4 + w) * 256 + record.winchLoad[w]];
        if (text.empty()) // a formatted load is never empty
            text = RegisteredLoadText(record, ctx_.results.modes, winch, ctx_.locale);
        return text;
    }

  private:
    // Held by reference, so the context must outlive the cache.
    const ReportContext& ctx_;
    std::vector<std::string> texts_;
};

void WriteCycleRow(ReportLines& lines, const ReportContext& ctx, const OperationalRow& row,
                   std::size_t position, bool mechanisms, RegisteredLoadTexts& loads) {
    const RingRecord record = DecodeRingRecord(RingSlot(ctx.image, Ring::Cycles, row.slot));
    lines.AppendLine(kRowBreak);
    lines.AppendLine(kTd2, position, kCellEnd);
    lines.AppendLine(kTd17, Escaped{row.caption}, kCellEnd);
    for (int k = 1; k <= 4; ++k) {
        lines.AppendLine(kCell, loads.Text(record, k), "т</TD>");
        // The blank half of the pair, for the observed load.
        lines.AppendLine(kCell, kCellEnd);
    }
    // Cells 0 to 3 are passed over, as the winch columns above take their place; 4 is the crane, 5
    // to 8 the mechanisms and 9 the state.
    lines.AppendLine(kCell, Escaped{row.cells[4]}, kCellEnd);
    lines.AppendLine(kCell, kCellEnd);
    if (mechanisms) {
        for (std::size_t c = 5; c < 9; ++c)
            lines.AppendLine(kCell, Escaped{row.cells[c]}, kCellEnd);
    }
    lines.AppendLine(kCell, Escaped{row.cells[9]}, kCellEnd);
}

} // namespace

void WriteProtocol1Operational(ReportLines& lines, const ReportContext& ctx, std::string_view n,
                               int rowLimit) {
    const Results& r = ctx.results;
    const bool mechanisms = r.mechanismMonitoring;
    WriteSectionOpening(lines, n, "Оперативная информация");
    lines.AppendLine(n, ".1. Сведения о регистрируемых циклах работы крана:<BR>");
    WriteCycleHeader(lines, mechanisms);
    // Counts the rows looked at, not those printed: of 10 visited with the third lacking a
    // caption, nine appear, numbered 1, 2 and 4 to 10.
    const std::size_t count = VisitedRowCount(r.lvLast.size(), rowLimit);
    RegisteredLoadTexts loads(ctx);
    for (std::size_t i = 0; i < count; ++i) {
        if (!r.lvLast[i].caption.empty())
            WriteCycleRow(lines, ctx, r.lvLast[i], i + 1, mechanisms, loads);
    }
    lines.AppendLine("</TR></TABLE><BR>");
    lines.AppendLine(n, ".2. Сведения о срабатываниях ограничителя грузоподъемности:<BR>");
    WriteTripTable(lines, ctx, rowLimit);
    lines.AppendLine("</P>");
}

} // namespace kovl
