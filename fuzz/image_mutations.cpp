/*
 * Supplies whole recorder images and distorts them as the fuzz input directs. SampleBase hands out
 * a cached generated image, which a caller must copy before changing it. ApplyMutations reads one
 * selector byte per edit and passes the input on to that edit's function. The edits draw their
 * parameters from the same input, so the bytes one consumes decide where the next begins, and each
 * works on the image its predecessors left.
 */
#include "fuzz/image_mutations.h"

#include <algorithm>
#include <array>
#include <memory>

#include "model/operation_log.h"
#include "model/ring_records.h"
#include "model/statistics_header.h"
#include "tools/sample/sample_generator.h"

namespace kovl::fuzz {
namespace {

// The values are the selector bytes in stored inputs: reordering them gives existing corpus files
// another meaning. Count is the modulus, so byte 4 is a Patch again.
enum class Edit : std::uint8_t { Patch, Fill, Pointer, OperationHeader, Count };

// Enough to reshape an image; more would only make a run slower.
constexpr std::size_t kMaxEdits = 256;

// Start of an edit inside pages 0..pageLimit-1.
std::size_t TakePosition(FuzzInput& input, std::size_t pageLimit) {
    const std::size_t page = TakeU16(input) % pageLimit;
    return PageOffset(page) + TakeU16(input) % kPageSize;
}

void Patch(RecorderImage& image, FuzzInput& input, std::size_t end) {
    const std::size_t at = TakePosition(input, end / kPageSize);
    const ConstBytes bytes = TakeBytes(input, 1 + TakeByte(input) % 16);
    // TakePosition keeps `at` below `end`, so there is room for at least one byte; a patch
    // starting on the last byte is cut to that byte.
    std::copy_n(bytes.begin(), std::min(bytes.size(), end - at), image.bytes.begin() + at);
}

void Fill(RecorderImage& image, FuzzInput& input, std::size_t end) {
    const std::size_t at = TakePosition(input, end / kPageSize);
    const std::size_t count = 1 + TakeU16(input) % 2048;
    const std::uint8_t value = TakeByte(input);
    std::fill_n(image.bytes.begin() + at, std::min(count, end - at), value);
}

void SetPointer(RecorderImage& image, FuzzInput& input) {
    StatisticsHeader header = DecodeStatisticsHeader(image.page(kStatisticsPage));
    const std::uint8_t which = TakeByte(input) % 3;
    RingPointer& pointer =
        which == 0 ? header.stopRing : (which == 1 ? header.cycleRing : header.logPointer);
    // Taken without reduction to the ring's range, so 0xFFFF becomes -1 and readers of the header
    // must cope with it.
    pointer.page = static_cast<std::int16_t>(TakeU16(input));
    pointer.offset = static_cast<std::int16_t>(TakeU16(input));
    EncodeStatisticsHeader(header, image.page(kStatisticsPage));
}

// Gives a ring record an operation in the log, so the lists and the viewer find one.
void AddOperationHeader(RecorderImage& image, FuzzInput& input) {
    const Ring ring = (TakeByte(input) & 1) != 0 ? Ring::Stops : Ring::Cycles;
    const std::size_t slot = TakeU16(input) % RingSlotCount(ring);
    const std::size_t position =
        (TakeU16(input) | (std::size_t{TakeByte(input)} << 16)) % kOperationLogSize;
    // Decoded at this moment, so the header carries the stamp that earlier edits left in the slot.
    const RingRecord record = DecodeRingRecord(RingSlot(image, ring, slot));
    WriteOperationHeader(OperationLog(image), position, record.stamp);
}

} // namespace

const RecorderImage& SampleBase(std::uint8_t choice) {
    static std::array<std::unique_ptr<RecorderImage>, 2 * kSampleSeedCount> bases;
    const std::size_t index = choice % bases.size();
    if (!bases[index]) {
        // Index 4 gives seed 1 + 4 % 3 = 2 and, being at least 3, the full form.
        const SampleOptions options{static_cast<std::uint32_t>(1 + index % kSampleSeedCount),
                                    index >= kSampleSeedCount};
        bases[index] = NewSampleImage(options);
    }
    return *bases[index];
}

void ApplyMutations(RecorderImage& image, FuzzInput& input, std::size_t pageLimit) {
    // At least one page, or TakePosition would divide by zero.
    pageLimit = std::clamp<std::size_t>(pageLimit, 1, kPageCount);
    const std::size_t end = PageOffset(pageLimit);
    for (std::size_t edits = 0; edits < kMaxEdits && input.left() > 0; ++edits) {
        switch (static_cast<Edit>(TakeByte(input) % static_cast<std::uint8_t>(Edit::Count))) {
        case Edit::Patch:
            Patch(image, input, end);
            break;
        case Edit::Fill:
            Fill(image, input, end);
            break;
        case Edit::Pointer:
            // A skipped edit consumes only its selector; the bytes meant as its parameters are
            // then read as further edits.
            if (pageLimit > kStatisticsPage)
                SetPointer(image, input);
            break;
        case Edit::OperationHeader:
            if (pageLimit == kPageCount)
                AddOperationHeader(image, input);
            break;
        case Edit::Count:
            break;
        }
    }
}

} // namespace kovl::fuzz
