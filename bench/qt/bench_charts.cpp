// The statistics page on a full image: the three tables and charts shown after a decoding,
// including the layout and painting of the page as shown.

#include <benchmark/benchmark.h>

#include <QApplication>

#include "tools/sample/sample_generator.h"
#include "workstation/pages/statistics_page.h"
#include "workstation/session_model.h"

namespace {

void RefreshShownPage(benchmark::State& state, int bandWidth) {
    const auto image = kovl::NewSampleImage({7, true});
    kovl::SessionModel session{kovl::LocaleFormat{}};
    session.SetBandWidths(bandWidth, bandWidth, bandWidth);
    if (!session.LoadBytes(image->all(), false)) {
        state.SkipWithError("the sample does not load");
        return;
    }
    kovl::StatisticsPage page(session);
    page.resize(1100, 800);
    page.ApplyMonitoringSwitches(true, true);
    page.show();
    QApplication::processEvents();
    for (auto _ : state) {
        page.Refresh();
        QApplication::processEvents();
        benchmark::ClobberMemory();
    }
}

void BM_StatisticsPageRefresh(benchmark::State& state) {
    RefreshShownPage(state, 20);
}
BENCHMARK(BM_StatisticsPageRefresh)->Unit(benchmark::kMillisecond);

// The finest bands: the largest tables and charts the page ever shows.
void BM_StatisticsPageRefreshBand1(benchmark::State& state) {
    RefreshShownPage(state, 1);
}
BENCHMARK(BM_StatisticsPageRefreshBand1)->Unit(benchmark::kMillisecond);

} // namespace
