#include "fuzz/fuzz_analysis.h"

#include <cstring>
#include <string>
#include <vector>

#include "analysis/decode_pipeline.h"
#include "analysis/operation_view.h"
#include "analysis/operational_lists.h"
#include "analysis/period_view.h"
#include "fuzz/fuzz_input.h"
#include "model/operation_log.h"
#include "model/statistics_header.h"
#include "reports/protocol5.h"
#include "reports/report_kind.h"

namespace {

// Texts from the image reach the documents escaped: no tag of theirs may appear as markup.
// "<kovl" is no tag of ours; the fuzzer learns it from this search and plants it in texts.
void CheckDocument(const std::string& bytes) {
    constexpr const char kPlanted[] = "<kovl";
    KOVL_FUZZ_CHECK(memmem(bytes.data(), bytes.size(), kPlanted, sizeof kPlanted - 1) == nullptr);
}

// A slot without a valid time leaves an empty row, which opens nothing.
void CheckRows(const std::vector<kovl::OperationalRow>& rows) {
    for (const kovl::OperationalRow& row : rows) {
        if (!row.caption.empty())
            continue;
        KOVL_FUZZ_CHECK(!row.hasOperation);
        for (const std::string& cell : row.cells)
            KOVL_FUZZ_CHECK(cell.empty());
    }
}

void CheckPeriod(const kovl::PeriodView& period) {
    KOVL_FUZZ_CHECK(period.cycleCount == period.lvLasts.size());
    KOVL_FUZZ_CHECK(period.stopCount <= period.cycleCount);
    for (const kovl::PeriodRow& row : period.lvLasts)
        KOVL_FUZZ_CHECK(!row.caption.empty());
}

// The viewer opens the record whose caption was chosen; without its operation it shows nothing.
void CheckViewer(const kovl::RecorderImage& image, const kovl::OperationalRow& row, int& mode) {
    using namespace kovl;
    const auto target = FindViewerTarget(image, row.caption, mode);
    if (!target)
        return;
    KOVL_FUZZ_CHECK(NumberedTimestampText(target->stamp) == row.caption);
    const OperationView view = BuildOperationView(image, target->stamp, target->modeText);
    if (view.found)
        return;
    KOVL_FUZZ_CHECK(!view.message.empty());
    for (const OperationSeries& series : view.series)
        KOVL_FUZZ_CHECK(series.points.empty());
}

} // namespace

// The pipeline, the viewer of one cycle and one trip, the period view of the last week before
// the reading and every document (with a small row limit so that an input stays quick).
void FuzzAnalysis(const kovl::RecorderImage& image, kovl::DateTime startOfPeriod, std::size_t row) {
    using namespace kovl;
    const Results results = AnalyseImage(image, startOfPeriod, true, {});
    const auto index = OperationLogIndex::ForImage(image);
    const DateTime end = results.endOfPeriod;
    const PeriodView period = ShowPeriodData(image, index, end - 7, end, 5, {});
    CheckPeriod(period);
    int mode = 0;
    for (const auto* rows : {&results.lvLast, &results.lvStop}) {
        CheckRows(*rows);
        if (rows->empty())
            continue;
        const OperationalRow& picked = (*rows)[row % rows->size()];
        if (!picked.caption.empty())
            CheckViewer(image, picked, mode);
    }
    const ReportContext ctx{results, image, {}, "KOVL", {}, &period};
    for (const ReportKindInfo& kind : kReportKinds)
        CheckDocument(
            ReportBytes(BuildReport(kind.kind, ctx, ReportTitle(kind.kind, results), 20)));
    CheckDocument(ReportBytes(BuildProtocol5(ctx, {}, 20)));
}
