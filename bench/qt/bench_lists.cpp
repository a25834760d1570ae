// Rebuilding the lists of the last cycles and stops after a decoding of a full image: the two
// lists, the model resets and the first paint of the shown page.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>

#include "analysis/operational_lists.h"
#include "bench/qt/full_sample.h"
#include "model/operation_log.h"
#include "workstation/pages/operational_page.h"
#include "workstation/session_model.h"

namespace {

using namespace kovl;

void RebuildOperationalLists(benchmark::State& state) {
    const RecorderImage& image = bench::FullSample();
    SessionModel session{LocaleFormat{}};
    if (!bench::LoadFullSample(session, state))
        return;
    Results& results = session.results();
    OperationalPage page(session);
    page.resize(1000, 700);
    page.show();
    QApplication::processEvents();
    const LocaleFormat locale;
    for (auto _ : state) {
        const OperationLogIndex index = OperationLogIndex::ForImage(image);
        results.lvLast = BuildCycleList(image, index, locale);
        results.lvStop = BuildStopList(image, index, locale);
        page.Refresh();
        const QPixmap painted = page.grab();
        benchmark::DoNotOptimize(painted.cacheKey());
    }
    state.counters["cycles"] = static_cast<double>(results.lvLast.size());
    state.counters["stops"] = static_cast<double>(results.lvStop.size());
}
BENCHMARK(RebuildOperationalLists)->Unit(benchmark::kMillisecond);

} // namespace
