// The combination with the previous reading, on two images built from small inputs: each
// starts as a generated sample, an empty image or (the previous one) a copy of the current,
// and then takes the edits of the input in the pages the combination reads (0..145).
// A refusal leaves the current image as it was; a combination clears exactly the records
// carried over from the previous reading and leaves whole numbers in the time spectra.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "analysis/classification.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/image_mutations.h"
#include "model/Structu.h"
#include "model/period_combination.h"
#include "model/ring_records.h"
#include "model/service_page.h"
#include "model/statistics_header.h"

namespace {

using namespace kovl;
using kovl::fuzz::FuzzInput;

// Everything the combination reads or writes lies below the operation log.
constexpr std::size_t kCombinedPages = kOperationLogPage;
constexpr std::size_t kCombinedSize = PageOffset(kCombinedPages);

constexpr std::uint8_t kBaseChoices = 2 * kovl::fuzz::kSampleSeedCount; // then: empty image

// Only pages 0..145 are ever copied or edited: the operation log pages stay empty.
struct Images {
    std::unique_ptr<RecorderImage> current = std::make_unique<RecorderImage>();
    std::unique_ptr<RecorderImage> previous = std::make_unique<RecorderImage>();
    std::unique_ptr<RecorderImage> before = std::make_unique<RecorderImage>();
    std::unique_ptr<RecorderImage> empty = std::make_unique<RecorderImage>();
};

Images& State() {
    static Images images;
    return images;
}

const RecorderImage& Base(std::uint8_t choice) {
    choice %= kBaseChoices + 1;
    return choice == kBaseChoices ? *State().empty : kovl::fuzz::SampleBase(choice);
}

void CopyCombinedPages(RecorderImage& image, const RecorderImage& from) {
    std::copy_n(from.bytes.begin(), kCombinedSize, image.bytes.begin());
}

DateTime ReadingDate(const RecorderImage& image) {
    const auto value =
        TimestampToDateTime(ReadTimestamp(image.page(kServicePage), kDateOfReadingOffset));
    return value ? value.value() : DateTime{0};
}

bool SameBytes(ConstBytes a, ConstBytes b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
}

// Compared with memcmp: a byte-wise loop would make the check cost more than the combination.
void CheckCarriedRecordsCleared(const Images& s, Ring ring) {
    static constexpr std::array<std::uint8_t, kRingRecordSize> kCleared{};
    for (std::size_t slot = 0; slot < RingSlotCount(ring); ++slot) {
        const std::uint8_t* now = RingSlot(*s.current, ring, slot).data();
        const std::uint8_t* was = RingSlot(*s.before, ring, slot).data();
        const bool carried =
            std::memcmp(was, RingSlot(*s.previous, ring, slot).data(), kRingRecordSize) == 0;
        KOVL_FUZZ_CHECK(std::memcmp(now, carried ? kCleared.data() : was, kRingRecordSize) == 0);
    }
}

void CheckCombined(const Images& s, DateTime startOfPeriod) {
    KOVL_FUZZ_CHECK(startOfPeriod == ReadingDate(*s.previous));
    KOVL_FUZZ_CHECK(startOfPeriod < ReadingDate(*s.current));
    // Settings, passport, service page and the rest of the header are not period values.
    KOVL_FUZZ_CHECK(
        SameBytes(s.current->pages(0, kStatisticsPage), s.before->pages(0, kStatisticsPage)));
    const std::size_t periodTotals = 32; // work time, trips, cycles, loads lifted
    KOVL_FUZZ_CHECK(SameBytes(s.current->page(kStatisticsPage).subspan(periodTotals),
                              s.before->page(kStatisticsPage).subspan(periodTotals)));
    for (std::size_t page = kFirstTimeSpectrumPage; page < kFirstTimeSpectrumPage + 8; ++page) {
        for (std::size_t at = 0; at < kPageSize; at += 4) {
            const float minutes = ReadF32(s.current->page(page), at);
            KOVL_FUZZ_CHECK(minutes >= 0 && std::floor(minutes) == minutes);
        }
    }
    CheckCarriedRecordsCleared(s, Ring::Stops);
    CheckCarriedRecordsCleared(s, Ring::Cycles);
}

// The classification is what the period's spectra are for.
void Classify(const RecorderImage& image, DateTime startOfPeriod) {
    std::array<ClassificationRow, kClassificationRowCount> rows{};
    std::array<SwitchOnRate, 8> rates{};
    (void)kovl::Classify(image, startOfPeriod, rows, rates);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input{ConstBytes(data, size)};
    const std::uint8_t currentChoice = kovl::fuzz::TakeByte(input);
    const std::uint8_t previousChoice = kovl::fuzz::TakeByte(input);
    const std::uint8_t flags = kovl::fuzz::TakeByte(input);
    const bool sameRecorder = (flags & 1) != 0;
    const bool skipVersionCheck = (flags & 2) != 0;
    const bool dayEarlier = (flags & 4) != 0;
    const bool stampVersion = (flags & 8) != 0;
    const bool previousIsCopy = (flags & 16) != 0;
    FuzzInput currentEdits{kovl::fuzz::TakeBytes(input, kovl::fuzz::TakeByte(input))};
    FuzzInput previousEdits{kovl::fuzz::TakeRest(input)};

    Images& s = State();
    CopyCombinedPages(*s.current, Base(currentChoice));
    kovl::fuzz::ApplyMutations(*s.current, currentEdits, kCombinedPages);
    CopyCombinedPages(*s.previous, previousIsCopy ? *s.current : Base(previousChoice));
    kovl::fuzz::ApplyMutations(*s.previous, previousEdits, kCombinedPages);
    if (sameRecorder)
        std::copy_n(s.current->page(kIdentificationPage).begin(), kPageSize,
                    s.previous->page(kIdentificationPage).begin());
    if (dayEarlier) {
        const DateTime reading = ReadingDate(*s.current);
        if (reading > DateTimeFromDayNumber(DayNumberFromDate({2000, 1, 2})))
            WriteTimestamp(s.previous->page(kServicePage), kDateOfReadingOffset,
                           TimestampFromDateTime(reading - 1));
    }
    if (stampVersion)
        StampDataVersion(s.previous->page(kNormalisationPage));

    CopyCombinedPages(*s.before, *s.current);
    const Outcome<DateTime> combined =
        CombineWithPrevious(*s.current, *s.previous, skipVersionCheck);
    if (!combined) {
        KOVL_FUZZ_CHECK(
            SameBytes(s.current->pages(0, kCombinedPages), s.before->pages(0, kCombinedPages)));
        return 0;
    }
    CheckCombined(s, combined.value());
    Classify(*s.current, combined.value());
    return 0;
}
