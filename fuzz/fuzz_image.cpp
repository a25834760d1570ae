// The whole recording through the pipeline, the lists, the period view, the operation viewer
// and every document. A short input names a generated sample and edits it; a long one is a
// data file (long runs seeded with `kovl-cli sample --full`): its first 393,888 bytes are the
// image, a shorter one fills the start of an empty image. Then one byte picks the rows the
// viewer opens, and whatever follows are edits. Flags may
// combine the result with the unedited sample as the previous reading, a day earlier.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "fuzz/fuzz_analysis.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/image_mutations.h"
#include "model/Structu.h"
#include "model/period_combination.h"
#include "model/service_page.h"

namespace {

using namespace kovl;
using kovl::fuzz::FuzzInput;

// Longer inputs are data files, mutated by the fuzzer as such.
constexpr std::size_t kLongestShortInput = 4096;

struct Images {
    std::unique_ptr<RecorderImage> current = std::make_unique<RecorderImage>();
    std::unique_ptr<RecorderImage> previous = std::make_unique<RecorderImage>();
};

Images& State() {
    static Images images;
    return images;
}

// The previous reading: the sample as generated, one day before the edited image. Gives the
// start of the period when the combination goes through.
std::optional<DateTime> CombineWithSample(RecorderImage& current, const RecorderImage& sample) {
    RecorderImage& previous = *State().previous;
    previous = sample;
    std::copy_n(current.page(kIdentificationPage).begin(), kPageSize,
                previous.page(kIdentificationPage).begin());
    const auto reading =
        TimestampToDateTime(ReadTimestamp(current.page(kServicePage), kDateOfReadingOffset));
    if (!reading || reading.value() < DateTimeFromDayNumber(DayNumberFromDate({2000, 1, 2})))
        return std::nullopt;
    WriteTimestamp(previous.page(kServicePage), kDateOfReadingOffset,
                   TimestampFromDateTime(reading.value() - 1));
    const Outcome<DateTime> combined = CombineWithPrevious(current, previous, false);
    if (!combined)
        return std::nullopt;
    return combined.value();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input{ConstBytes(data, size)};
    RecorderImage& image = *State().current;
    std::uint8_t flags = 0;
    const RecorderImage* sample = nullptr;
    if (size > kLongestShortInput) {
        image = RecorderImage{};
        LoadImageFromBytes(image, kovl::fuzz::TakeBytes(input, kImageSize));
    } else {
        sample = &kovl::fuzz::SampleBase(kovl::fuzz::TakeByte(input));
        flags = kovl::fuzz::TakeByte(input);
        image = *sample;
    }
    const std::uint8_t row = kovl::fuzz::TakeByte(input);
    kovl::fuzz::ApplyMutations(image, input, kPageCount);
    // A period from a date in 2020, from the start of time, or from the previous reading.
    DateTime startOfPeriod = (flags & 1) != 0 ? 0 : DateTimeFromDayNumber(43900);
    if (sample != nullptr && (flags & 2) != 0) {
        if (const auto start = CombineWithSample(image, *sample))
            startOfPeriod = *start;
    }
    FuzzAnalysis(image, startOfPeriod, row);
    return 0;
}
