/*
 * Lays the newest operations of the history into the ring of log pages so that the last byte ends
 * just before a randomly drawn pointer. The operations are first built as one flat byte stream
 * with the start of each noted; the pointer is then moved clear of those starts, and the tail of
 * the stream that fits is copied in modulo the log size. The pointer is stored last, once its
 * value is settled.
 */
#include "tools/sample/sample_operation_log.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tools/sample/sample_profile.h"
#include "tools/sample/sample_rings.h"

namespace kovl {

namespace {

constexpr std::size_t kLogSize = kOperationLogSize;

struct Stream {
    std::vector<std::uint8_t> bytes;
    std::vector<std::size_t> starts; // of each operation, ascending
};

void AppendOperation(Stream& stream, const SampleCycle& cycle) {
    // Noted before the marker goes in, which keeps the starts ascending as the binary search in
    // StartsOperation needs.
    stream.starts.push_back(stream.bytes.size());
    stream.bytes.push_back(kSampleMarker);
    const NumberedTimestamp stamp = SampleCycleStamp(cycle);
    stream.bytes.insert(stream.bytes.end(), stamp.begin(), stamp.end());
    const SampleMode& mode = SampleCraneLayout().modes[cycle.mode];
    for (const SampleSecond& s : BuildCycleProfile(cycle, mode)) {
        stream.bytes.push_back(s.relays);
        stream.bytes.push_back(s.signals);
        stream.bytes.insert(stream.bytes.end(), s.channel.begin(), s.channel.end());
        // Bytes 6..10 carry nothing the programs read; zero can never pass for a marker.
        stream.bytes.insert(stream.bytes.end(), kSampleLogSampleSize - 6, std::uint8_t{0});
    }
}

// The newest operations, oldest first, enough to cover the whole log.
Stream NewestOperations(const SampleHistory& history) {
    std::size_t first = history.cycles.size();
    std::size_t covered = 0;
    // Walks back until the log is covered or the history runs out. A cycle of 100 s counts 8 + 11
    // * 100 = 1108 bytes, which must match what AppendOperation writes.
    while (first > 0 && covered < kLogSize) {
        --first;
        covered += kSampleOperationHead + kSampleLogSampleSize * history.cycles[first].duration;
    }
    Stream stream;
    stream.bytes.reserve(covered);
    for (std::size_t i = first; i < history.cycles.size(); ++i)
        AppendOperation(stream, history.cycles[i]);
    return stream;
}

// A position on a page start yields the end of that same page, a full page further on.
std::size_t PageEnd(std::size_t position) {
    return (position / kPageSize + 1) * kPageSize;
}

bool StartsOperation(const Stream& stream, std::size_t index) {
    return std::binary_search(stream.starts.begin(), stream.starts.end(), index);
}

} // namespace

void WriteSampleOperationLog(RecorderImage& image, const SampleHistory& history,
                             SampleRandom& random) {
    const Stream stream = NewestOperations(history);
    const std::size_t length = stream.bytes.size();

    // The pointer lies mid-page in the middle of the log, and no operation boundary falls on
    // the end of the log, so the operation written across it survives.
    auto pointer = static_cast<std::size_t>(
        random.Range(static_cast<int>(kLogSize * 35 / 100), static_cast<int>(kLogSize * 65 / 100)));
    for (;;) {
        if (pointer % kPageSize == 0) {
            ++pointer;
            continue;
        }
        // Log byte 0 will receive stream byte length - pointer, so that byte must not open an
        // operation. After each step both tests run again.
        if (length >= pointer && StartsOperation(stream, length - pointer)) {
            ++pointer;
            continue;
        }
        break;
    }
    const std::size_t erasedEnd = PageEnd(pointer);
    // Leaves room for the erased gap: a full window begins at erasedEnd, wraps, and stops at
    // pointer - 1.
    const std::size_t window = std::min(length, kLogSize - (erasedEnd - pointer));

    MutableBytes log = image.pages(kOperationLogPage, kLogSize / kPageSize);
    std::fill(log.begin(), log.end(), std::uint8_t{0xFF});
    const std::size_t from = length - window;
    const std::size_t at = (pointer + kLogSize - window) % kLogSize;
    for (std::size_t i = 0; i < window; ++i)
        log[(at + i) % kLogSize] = stream.bytes[from + i];
    WriteSampleRingPointer(image.page(kStatisticsPage), 60, pointer);
}

} // namespace kovl
