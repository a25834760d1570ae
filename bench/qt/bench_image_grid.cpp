// The image grid on a full recorder image: filling it and painting its first screen.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QPixmap>

#include <malloc.h>

#include "bench/qt/full_sample.h"
#include "workstation/pages/image_grid_page.h"
#include "workstation/session_model.h"

namespace {

std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd; // small blocks plus mmapped large ones
}

void BM_ImageGridFillAndFirstPaint(benchmark::State& state) {
    kovl::SessionModel session{kovl::LocaleFormat{}};
    if (!kovl::bench::LoadFullSample(session, state))
        return;
    const std::size_t beforePage = HeapInUse();
    kovl::ImageGridPage page(session);
    page.resize(1000, 700);
    page.show();
    QCoreApplication::processEvents();
    const std::size_t beforeFill = HeapInUse();
    std::size_t afterFirst = 0;
    for (auto _ : state) {
        page.Refill();
        QPixmap screen = page.grab();
        benchmark::DoNotOptimize(screen.cacheKey());
        if (afterFirst == 0)
            afterFirst = HeapInUse();
    }
    const std::size_t afterAll = HeapInUse();
    // Memory held once the grid is filled and painted (the pixmap of the first screen included),
    // and what the page costs altogether.
    state.counters["fill_paint_MB"] =
        static_cast<double>(afterFirst > beforeFill ? afterFirst - beforeFill : 0) / 1e6;
    state.counters["held_after_MB"] =
        static_cast<double>(afterAll > beforeFill ? afterAll - beforeFill : 0) / 1e6;
    state.counters["page_total_MB"] =
        static_cast<double>(afterAll > beforePage ? afterAll - beforePage : 0) / 1e6;
}
BENCHMARK(BM_ImageGridFillAndFirstPaint)->Unit(benchmark::kMillisecond);

} // namespace
