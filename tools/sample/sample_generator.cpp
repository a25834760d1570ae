#include "tools/sample/sample_generator.h"

#include "model/Structu.h"
#include "tools/sample/sample_history.h"
#include "tools/sample/sample_operation_log.h"
#include "tools/sample/sample_passport.h"
#include "tools/sample/sample_random.h"
#include "tools/sample/sample_rings.h"
#include "tools/sample/sample_settings.h"
#include "tools/sample/sample_statistics.h"

namespace kovl {

namespace {

// Two years or so of work: the cycle ring has wrapped a few times and its pointer lies well
// inside it. The regular sample has fewer trips than stop slots, the full one more.
SampleHistoryPlan ChoosePlan(SampleRandom& random, bool full) {
    SampleHistoryPlan plan;
    plan.installationDay = DayNumberFromDate({2019, 3, 1}) + random.Range(0, 900);
    // One draw per statement: the order of evaluation of operands is unspecified.
    const auto turns = static_cast<std::uint32_t>(random.Range(3, 4));
    const auto beyond = static_cast<std::uint32_t>(random.Range(600, 1800));
    plan.cycleCount = static_cast<std::uint32_t>(kSampleCycleSlots) * turns + beyond;
    plan.tripCount =
        static_cast<std::uint32_t>(full ? random.Range(700, 1000) : random.Range(300, 440));
    return plan;
}

} // namespace

void GenerateSampleImageInto(RecorderImage& image, const SampleOptions& options) {
    image = RecorderImage{};
    SampleRandom random(options.seed);
    const SampleHistoryPlan plan = ChoosePlan(random, options.full);
    WriteSampleSettings(image, random);
    const SampleHistory history = PlanSampleHistory(random, plan);
    WriteSamplePassport(image, random, {history.installationDay, history.readingMinute});
    WriteSampleStatistics(image, history);
    WriteSampleRings(image, history);
    WriteSampleOperationLog(image, history, random);
    StampDataVersion(image.page(kNormalisationPage));
}

RecorderImage GenerateSampleImage(const SampleOptions& options) {
    RecorderImage image;
    GenerateSampleImageInto(image, options);
    return image;
}

std::unique_ptr<RecorderImage> NewSampleImage(const SampleOptions& options) {
    auto image = std::make_unique<RecorderImage>();
    GenerateSampleImageInto(*image, options);
    return image;
}

} // namespace kovl
