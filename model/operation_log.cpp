/*
 * Locates, reads and writes operations in a ring of log bytes. A lookup starts from the log
 * pointer in the statistics header, finds the marker that carries a cycle's timestamp and yields
 * the position of the first sample, which ReadOperationSamples then follows to the next marker.
 * The literal searches define the results, and OperationLogIndex reproduces them from a sorted
 * list of markers. The write functions change the log bytes but update neither the pointer nor an
 * existing index, so an index has to be built again after a write.
 */
#include "model/operation_log.h"

#include <algorithm>
#include <cstring>

namespace kovl {
namespace {

// An empty log would mean a division by zero, so the callers rule that out first.
std::uint8_t At(ConstBytes log, std::size_t position) {
    return log[position % log.size()];
}

// The 7 bytes after a marker, wrapping past the end.
NumberedTimestamp StampAfter(ConstBytes log, std::size_t marker) {
    NumberedTimestamp stamp{};
    const std::size_t size = log.size();
    // The straight copy needs bytes marker + 1 to marker + 7 inside the log. In a log of 100
    // bytes, marker 92 still qualifies because 99 < 100, while marker 93 takes its last byte from
    // position 0.
    if (marker + kNumberedTimestampSize < size) {
        std::memcpy(stamp.data(), log.data() + marker + 1, stamp.size());
    } else {
        for (std::size_t i = 0; i < stamp.size(); ++i)
            stamp[i] = At(log, marker + 1 + i);
    }
    return stamp;
}

// Packs the stamp with its first byte lowest, so 01 02 followed by zeros becomes 0x0201. Seven
// bytes fit in 64 bits, so two keys are equal exactly when the stamps are.
std::uint64_t KeyOf(const NumberedTimestamp& stamp) {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < stamp.size(); ++i)
        key |= static_cast<std::uint64_t>(stamp[i]) << (8 * i);
    return key;
}

// Only markers followed by a valid numbered timestamp are indexed: every real marker is, while
// erased flash (runs of 0xFF) is not. Queries failing the same test go to the literal search.
bool Indexable(const NumberedTimestamp& stamp) {
    return NumberedTimestampValid(stamp);
}

// The smallest operation is a marker, its timestamp and one sample.
constexpr std::size_t kSmallestOperation = kOperationHeaderSize + kOperationSampleSize;

} // namespace

// Both overloads return a view into the image and not a copy, so writing through the mutable one
// changes the image itself.
ConstBytes OperationLog(const RecorderImage& image) {
    return image.all().subspan(PageOffset(kOperationLogPage), kOperationLogSize);
}
MutableBytes OperationLog(RecorderImage& image) {
    return image.all().subspan(PageOffset(kOperationLogPage), kOperationLogSize);
}

std::size_t OperationLogPosition(RingPointer pointer, std::size_t logSize) {
    return WrapRingPosition(pointer, logSize);
}

std::optional<std::size_t> FindOperationLiteral(ConstBytes log, std::size_t pointerPosition,
                                                const NumberedTimestamp& stamp) {
    const std::size_t size = log.size();
    if (size == 0)
        return std::nullopt;
    const std::uint8_t* const data = log.data();
    std::size_t position = pointerPosition % size;
    for (std::size_t n = 0; n < size; ++n) {
        // Stepping back before the test makes the pointer's own byte the last one examined. With
        // size 10 and pointer 3 the order is 2, 1, 0, 9 and so on down to 3. Replacing 0 by size
        // first avoids unsigned underflow.
        position = (position == 0 ? size : position) - 1;
        if (data[position] == kOperationMarker && StampAfter(log, position) == stamp)
            return (position + kOperationHeaderSize) % size;
    }
    return std::nullopt;
}

bool HasOperationLiteral(ConstBytes log, const NumberedTimestamp& stamp) {
    const std::uint8_t* const data = log.data();
    // The limit is written as a sum because size minus header would underflow for a log shorter
    // than a header. A match whose timestamp wraps is not reported here, although
    // FindOperationLiteral does find it.
    for (std::size_t marker = 0; marker + kOperationHeaderSize <= log.size(); ++marker) {
        if (data[marker] == kOperationMarker &&
            std::memcmp(data + marker + 1, stamp.data(), stamp.size()) == 0)
            return true;
    }
    return false;
}

OperationSample DecodeOperationSample(ConstBytes log, std::size_t position) {
    OperationSample s;
    if (log.empty())
        return s;
    const std::uint8_t b0 = At(log, position);
    const std::uint8_t b1 = At(log, position + 1);
    for (int i = 0; i < 4; ++i)
        s.relay[static_cast<std::size_t>(i)] = GetBit(b0, i);
    s.sound = GetBit(b0, 4);
    s.blocking = GetBit(b0, 5);
    s.notPlotted = GetBit(b0, 7);
    s.speed = GetBit(b1, 0);
    s.slack1 = GetBit(b1, 1);
    s.slack2 = GetBit(b1, 2);
    s.relay8 = GetBit(b1, 3);
    s.sensorBreak = GetBit(b1, 4);
    s.skew = GetBit(b1, 5);
    s.anemometer = GetBit(b1, 6);
    for (std::size_t i = 0; i < 4; ++i)
        s.channelLoad[i] = At(log, position + 2 + i);
    return s;
}

void EncodeOperationSample(const OperationSample& s, MutableBytes log, std::size_t position) {
    const std::size_t size = log.size();
    if (size == 0)
        return;
    // A reference into the log, so each WithBit result is stored directly and bit 6, which has no
    // field, keeps its value.
    std::uint8_t& b0 = log[position % size];
    for (int i = 0; i < 4; ++i)
        b0 = WithBit(b0, i, s.relay[static_cast<std::size_t>(i)]);
    b0 = WithBit(b0, 4, s.sound);
    b0 = WithBit(b0, 5, s.blocking);
    b0 = WithBit(b0, 7, s.notPlotted);
    // Wrapped separately from byte 0: a sample at the last position has its second byte at
    // position 0.
    std::uint8_t& b1 = log[(position + 1) % size];
    b1 = WithBit(b1, 0, s.speed);
    b1 = WithBit(b1, 1, s.slack1);
    b1 = WithBit(b1, 2, s.slack2);
    b1 = WithBit(b1, 3, s.relay8);
    b1 = WithBit(b1, 4, s.sensorBreak);
    b1 = WithBit(b1, 5, s.skew);
    b1 = WithBit(b1, 6, s.anemometer);
    for (std::size_t i = 0; i < 4; ++i)
        log[(position + 2 + i) % size] = s.channelLoad[i];
}

void WriteOperationHeader(MutableBytes log, std::size_t position, const NumberedTimestamp& stamp) {
    const std::size_t size = log.size();
    if (size == 0)
        return;
    log[position % size] = kOperationMarker;
    for (std::size_t i = 0; i < stamp.size(); ++i)
        log[(position + 1 + i) % size] = stamp[i];
}

bool IsMarkerAt(ConstBytes log, std::size_t position) {
    return !log.empty() && At(log, position) == kOperationMarker;
}

// Reducing the position first keeps the sum small whatever was passed in. With a log of 100 bytes,
// 95 leads to 106 % 100 = 6.
std::size_t NextSamplePosition(std::size_t position, std::size_t logSize) {
    return logSize == 0 ? 0 : (position % logSize + kOperationSampleSize) % logSize;
}

std::vector<OperationSample> ReadOperationSamples(ConstBytes log, std::size_t firstSample) {
    std::vector<OperationSample> samples;
    const std::size_t size = log.size();
    if (size == 0)
        return samples;
    // Rounded up so that the samples cover the whole ring: 100 bytes allow 10 samples. A count is
    // used because, when the size is not a multiple of 11, the position does not return to its
    // start after one turn.
    const std::size_t turn = (size + kOperationSampleSize - 1) / kOperationSampleSize;
    std::size_t position = firstSample % size;
    // Only sample starts are tested, so a 0xFF among a sample's later bytes, such as a load, does
    // not end the read. A marker right at the first position gives an empty result.
    while (samples.size() < turn && !IsMarkerAt(log, position)) {
        samples.push_back(DecodeOperationSample(log, position));
        position = NextSamplePosition(position, size);
    }
    return samples;
}

OperationLogIndex OperationLogIndex::Build(ConstBytes log, std::size_t pointerPosition) {
    OperationLogIndex index;
    index.log_ = log;
    const std::size_t size = log.size();
    if (size == 0)
        return index;
    index.pointer_ = pointerPosition % size;
    // A size estimate from the smallest operation of 8 + 11 = 19 bytes, not a limit. The vector
    // still grows if more markers qualify.
    index.entries_.reserve(size / kSmallestOperation + 1);
    const std::uint8_t* const begin = log.data();
    std::size_t position = 0;
    while (position < size) {
        const void* hit = std::memchr(begin + position, kOperationMarker, size - position);
        if (hit == nullptr)
            break;
        const auto marker = static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - begin);
        const NumberedTimestamp stamp = StampAfter(log, marker);
        if (Indexable(stamp))
            index.entries_.push_back({KeyOf(stamp), marker});
        // Continues at the very next byte and not after the timestamp, since a 0xFF inside other
        // data can also match and the literal search would find it.
        position = marker + 1;
    }
    // Find and Has search this order by bisection, first by key and then by position within one
    // key.
    std::sort(index.entries_.begin(), index.entries_.end(), [](const Entry& a, const Entry& b) {
        return a.key != b.key ? a.key < b.key : a.marker < b.marker;
    });
    return index;
}

OperationLogIndex OperationLogIndex::ForImage(const RecorderImage& image) {
    const StatisticsHeader header = DecodeStatisticsHeader(image.page(kStatisticsPage));
    return Build(OperationLog(image), OperationLogPosition(header.logPointer));
}

std::vector<OperationLogIndex::Entry>::const_iterator
OperationLogIndex::LowerBound(std::uint64_t key) const {
    return std::lower_bound(entries_.begin(), entries_.end(), key,
                            [](const Entry& e, std::uint64_t k) { return e.key < k; });
}

std::optional<std::size_t> OperationLogIndex::Find(const NumberedTimestamp& stamp) const {
    if (!Indexable(stamp))
        return FindOperationLiteral(log_, pointer_, stamp);
    const std::uint64_t key = KeyOf(stamp);
    const auto first = LowerBound(key);
    // From first to last lie all the markers with this timestamp, in ascending position.
    const auto last = std::upper_bound(first, entries_.cend(), key,
                                       [](std::uint64_t k, const Entry& e) { return k < e.key; });
    if (first == last)
        return std::nullopt;
    // The backward walk meets the largest marker below the pointer first; with none below it
    // wraps to the end and meets the largest one overall.
    const auto atOrAfter = std::lower_bound(
        first, last, pointer_, [](const Entry& e, std::size_t p) { return e.marker < p; });
    // With markers 10, 50 and 90, pointer 60 selects 50, and pointer 5 wraps to 90. A marker
    // exactly at the pointer is not below it, so pointer 50 selects 10.
    const Entry& hit = atOrAfter != first ? *(atOrAfter - 1) : *(last - 1);
    return (hit.marker + kOperationHeaderSize) % log_.size();
}

// Applies the same end limit as HasOperationLiteral. In a log of 100 bytes a marker at 92 counts,
// but one at 95 does not, even though it is indexed and Find can return it.
bool OperationLogIndex::Has(const NumberedTimestamp& stamp) const {
    if (!Indexable(stamp))
        return HasOperationLiteral(log_, stamp);
    const std::uint64_t key = KeyOf(stamp);
    const auto first = LowerBound(key);
    // Markers of one key are sorted by position, so the first is inside if any is.
    return first != entries_.end() && first->key == key &&
           first->marker + kOperationHeaderSize <= log_.size();
}

} // namespace kovl
