// The statistics page on a full image: the three tables and charts shown after a decoding,
// including the layout and painting of the page as shown; what a decoding costs the page while
// it is not shown (the workstation opens on "Главная"); and the first display of a page that
// was never shown, charts made, laid out and painted. The whole-process figures of a start on
// the sample (peak memory, the first display in a fresh process) come from
// kovl_bench_startup (bench/README.md).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QTabWidget>

#include "bench/qt/full_sample.h"
#include "workstation/pages/statistics_page.h"
#include "workstation/session_model.h"

namespace {

void RefreshShownPage(benchmark::State& state, int bandWidth) {
    kovl::SessionModel session{kovl::LocaleFormat{}};
    session.SetBandWidths(bandWidth, bandWidth, bandWidth);
    if (!kovl::bench::LoadFullSample(session, state))
        return;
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

// A decoding while the page is not shown: its tables and the charts' data, nothing drawn.
void BM_StatisticsPageRefreshHidden(benchmark::State& state) {
    kovl::SessionModel session{kovl::LocaleFormat{}};
    if (!kovl::bench::LoadFullSample(session, state))
        return;
    kovl::StatisticsPage page(session);
    page.resize(1100, 800);
    page.ApplyMonitoringSwitches(true, true);
    for (auto _ : state) {
        page.Refresh();
        QApplication::processEvents();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StatisticsPageRefreshHidden)->Unit(benchmark::kMillisecond);

// The first display of a page that was filled while hidden, as after opening a recording on
// "Главная" and then choosing "Статистическая информация": the tab switched, the page laid out,
// its chart followed up and painted once. Each iteration takes a new page in the same window;
// the process's own first-time costs (fonts) fall on the first iteration only.
void BM_StatisticsPageFirstDisplay(benchmark::State& state) {
    kovl::SessionModel session{kovl::LocaleFormat{}};
    if (!kovl::bench::LoadFullSample(session, state))
        return;
    QTabWidget window;
    window.addTab(new QLabel(QStringLiteral("Главная")), QStringLiteral("Главная"));
    window.resize(1100, 800);
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        auto* page = new kovl::StatisticsPage(session);
        page->ApplyMonitoringSwitches(true, true);
        page->Refresh();
        window.addTab(page, QStringLiteral("Статистическая информация"));
        QApplication::processEvents();
        state.ResumeTiming();

        window.setCurrentWidget(page);
        for (int round = 0; round < 3; ++round)
            QApplication::processEvents();
        window.repaint();
        benchmark::ClobberMemory();

        state.PauseTiming();
        window.setCurrentIndex(0);
        window.removeTab(1);
        delete page;
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StatisticsPageFirstDisplay)->Unit(benchmark::kMillisecond);

} // namespace
