#include "bench/qt/full_sample.h"

#include <benchmark/benchmark.h>

#include "tools/sample/sample_generator.h"
#include "workstation/session_model.h"

namespace kovl::bench {

const RecorderImage& FullSample() {
    static const RecorderImage image = GenerateSampleImage({7, true});
    return image;
}

bool LoadFullSample(SessionModel& session, benchmark::State& state) {
    if (session.LoadBytes(FullSample().all(), false))
        return true;
    state.SkipWithError("the sample does not load");
    return false;
}

} // namespace kovl::bench
