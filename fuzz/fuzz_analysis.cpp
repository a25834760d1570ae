#include "fuzz/fuzz_analysis.h"

#include <cstring>
#include <string>

#include "analysis/decode_pipeline.h"
#include "analysis/operation_view.h"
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

} // namespace

// The pipeline, the viewer of the newest cycle and trip, the period view of the last week
// before the reading and every document (with a small row limit so that an input stays quick).
void FuzzAnalysis(const kovl::RecorderImage& image, kovl::DateTime startOfPeriod) {
    using namespace kovl;
    const Results results = AnalyseImage(image, startOfPeriod, true, {});
    const auto header = DecodeStatisticsHeader(image.page(kStatisticsPage));
    const auto index =
        OperationLogIndex::Build(OperationLog(image), OperationLogPosition(header.logPointer));
    const DateTime end = results.endOfPeriod;
    const PeriodView period = ShowPeriodData(image, index, end - 7, end, 5, {});
    int mode = 0;
    for (const auto* rows : {&results.lvLast, &results.lvStop}) {
        if (rows->empty() || rows->front().caption.empty())
            continue;
        if (const auto target = FindViewerTarget(image, rows->front().caption, mode))
            (void)BuildOperationView(image, target->stamp, target->modeText);
    }
    const ReportContext ctx{results, image, {}, "KOVL", {}, &period};
    for (const ReportKindInfo& kind : kReportKinds)
        CheckDocument(
            ReportBytes(BuildReport(kind.kind, ctx, ReportTitle(kind.kind, results), 20)));
    CheckDocument(ReportBytes(BuildProtocol5(ctx, {}, 20)));
}
