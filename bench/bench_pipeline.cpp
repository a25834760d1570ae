// Load, version check, the whole decoding pipeline with both lists, and all six documents, on a
// full image (every ring slot filled, the log full).
#include <benchmark/benchmark.h>

#include <cstring>

#include "analysis/decode_pipeline.h"
#include "analysis/period_view.h"
#include "model/operation_log.h"
#include "model/statistics_header.h"
#include "reports/protocol5.h"
#include "reports/report_kind.h"
#include "tools/sample/sample_generator.h"

namespace {

using namespace kovl;

const RecorderImage& FullImage() {
    static const RecorderImage image = GenerateSampleImage({7, true});
    return image;
}

void BM_LoadAndDecodePipeline(benchmark::State& state) {
    const RecorderImage& source = FullImage();
    static RecorderImage image;
    for (auto _ : state) {
        LoadImageFromBytes(image, source.all());
        const bool valid = DataVersionAccepted(image.all(), false);
        Results results = AnalyseImage(image, 43900, valid, {});
        benchmark::DoNotOptimize(results.lvLast.size() + results.lvStop.size());
    }
}
BENCHMARK(BM_LoadAndDecodePipeline)->Unit(benchmark::kMillisecond);

// All six documents: argument 0 takes the row limit the window proposes (every row of the cycle
// list, 2400 here, some 9 MB of HTML); otherwise the argument is the row limit.
void BM_AllSixDocuments(benchmark::State& state) {
    const RecorderImage& image = FullImage();
    const Results results = AnalyseImage(image, 43900, true, {});
    const auto header = DecodeStatisticsHeader(image.page(kStatisticsPage));
    const auto index =
        OperationLogIndex::Build(OperationLog(image), OperationLogPosition(header.logPointer));
    const PeriodView period = ShowPeriodData(image, index, 43900, 46000, 5, {});
    ReportContext ctx{results, image, {}, "KOVL", {}, &period};
    const int rows = state.range(0) == 0 ? ParseRowLimit(ProposedRowLimit(results))
                                         : static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const ReportKindInfo& kind : kReportKinds)
            bytes += ReportBytes(BuildReport(kind.kind, ctx, ReportTitle(kind.kind, results), rows))
                         .size();
        bytes += ReportBytes(BuildProtocol5(ctx, {}, rows)).size();
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_AllSixDocuments)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(100);

} // namespace
