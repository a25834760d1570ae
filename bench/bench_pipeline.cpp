// Load, version check, the whole decoding pipeline with both lists, and all six documents, on a
// full image (every ring slot filled, the log full).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/decode_pipeline.h"
#include "analysis/period_view.h"
#include "model/operation_log.h"
#include "model/statistics_header.h"
#include "reports/document_runner.h"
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

// The six documents of a full image, their period view that of a whole log.
struct SixDocuments {
    SixDocuments() : results(AnalyseImage(FullImage(), 43900, true, {})) {
        const auto index = OperationLogIndex::ForImage(FullImage());
        period = ShowPeriodData(FullImage(), index, 43900, 46000, 5, {});
        for (const ReportKindInfo& kind : kReportKinds)
            choices.emplace_back(kind.kind);
        choices.emplace_back(PeriodFieldTexts{});
    }
    ReportContext Context() const { return {results, FullImage(), {}, "KOVL", {}, &period}; }

    Results results;
    PeriodView period;
    std::vector<DocumentChoice> choices;
};

// All six documents built to the bytes of their files: argument 0 takes the row limit the
// window proposes (every row of the cycle list, 2400 here, some 9 MB); otherwise the argument
// is the row limit.
void BM_AllSixDocuments(benchmark::State& state) {
    const SixDocuments six;
    const ReportContext ctx = six.Context();
    const int rows = state.range(0) == 0 ? ParseRowLimit(ProposedRowLimit(six.results))
                                         : static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const DocumentChoice& choice : six.choices)
            bytes += BuildDocument(choice, ctx, rows).Bytes().size();
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_AllSixDocuments)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(100);

// The floor for BM_AllSixDocuments/0: one copy of as many bytes as the six documents hold, into
// a buffer already in memory. Compare the two within one run.
void BM_CopyOfAllSixDocumentsBytes(benchmark::State& state) {
    const SixDocuments six;
    const int rows = ParseRowLimit(ProposedRowLimit(six.results));
    std::string source;
    for (const DocumentChoice& choice : six.choices)
        source += BuildDocument(choice, six.Context(), rows).Bytes();
    std::string target(source.size(), '\0');
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(source.size()));
    state.counters["bytes"] = static_cast<double>(source.size());
}
BENCHMARK(BM_CopyOfAllSixDocumentsBytes)->Unit(benchmark::kMillisecond);

} // namespace
