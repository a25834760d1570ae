#pragma once
// The operation log (pages 146..745), one ring of bytes. Each operation is a marker byte 0xFF,
// the numbered timestamp of its cycle record, then one 11-byte sample per second up to the next
// marker. Operations, their timestamps and their samples may wrap from the end to the start.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/Structu.h"
#include "model/recorder_image.h"
#include "model/statistics_header.h"

namespace kovl {

inline constexpr std::uint8_t kOperationMarker = 0xFF;
inline constexpr std::size_t kOperationSampleSize = 11;
// Marker plus numbered timestamp: the first sample starts this many bytes after the marker.
inline constexpr std::size_t kOperationHeaderSize = 1 + kNumberedTimestampSize;

ConstBytes OperationLog(const RecorderImage& image);
MutableBytes OperationLog(RecorderImage& image);

// Byte position of the log pointer of the statistics header, wrapped into the log the same way
// as the ring pointers (see WrapRingPosition).
std::size_t OperationLogPosition(RingPointer pointer, std::size_t logSize = kOperationLogSize);

// The searches below treat `log` as a ring of log.size() bytes.
//
// Backward search: examines every position of the log once, starting with the byte just before
// pointerPosition (the newest byte; pointerPosition 0 starts at the last byte) and stepping back
// one byte at a time, wrapping below 0 to the end. A match is a 0xFF byte followed by the 7
// bytes of `stamp`, which may wrap past the end. Returns the position of the first sample,
// 8 bytes after the marker, wrapped. pointerPosition is taken modulo log.size().
std::optional<std::size_t> FindOperationLiteral(ConstBytes log, std::size_t pointerPosition,
                                                const NumberedTimestamp& stamp);

// Forward search from the start; only markers whose 7 timestamp bytes lie inside the log count.
bool HasOperationLiteral(ConstBytes log, const NumberedTimestamp& stamp);

struct OperationSample {
    std::array<bool, 4> relay{}; // "Реле №1".."Реле №4"
    bool sound = false;
    bool blocking = false;
    bool notPlotted = false; // bit 7 of byte 0; a marker byte has it set
    bool speed = false;
    bool slack1 = false;
    bool slack2 = false;
    bool relay8 = false;
    bool sensorBreak = false;
    bool skew = false;
    bool anemometer = false;
    std::array<std::uint8_t, 4> channelLoad{}; // percent

    bool operator==(const OperationSample&) const = default;
};

// Reads the 11 bytes at `position` (taken modulo log.size()), wrapping past the end.
OperationSample DecodeOperationSample(ConstBytes log, std::size_t position);
// Writes bytes 0..5 of a sample, wrapping; uninterpreted bits and bytes keep their values.
void EncodeOperationSample(const OperationSample& sample, MutableBytes log, std::size_t position);
// Writes a marker and its numbered timestamp at `position`, wrapping.
void WriteOperationHeader(MutableBytes log, std::size_t position, const NumberedTimestamp& stamp);

bool IsMarkerAt(ConstBytes log, std::size_t position);
std::size_t NextSamplePosition(std::size_t position, std::size_t logSize = kOperationLogSize);

// The samples of one operation from its first sample up to the next marker at a sample
// position. Without such a marker the read stops after one turn of the ring, so a log with no
// closing marker cannot keep the reader going round forever.
std::vector<OperationSample> ReadOperationSamples(ConstBytes log, std::size_t firstSample);

// Answers the two searches above with the same results, after one pass over the log: listing
// asks "has operation" for every record of both rings. The index refers to `log` without
// copying it, so the log must outlive the index and stay unchanged.
class OperationLogIndex {
  public:
    OperationLogIndex() = default;
    static OperationLogIndex Build(ConstBytes log, std::size_t pointerPosition);
    // The index of the image's own log, searched from the log pointer of its statistics header;
    // it refers to the image, which must outlive it and stay unchanged.
    static OperationLogIndex ForImage(const RecorderImage& image);

    std::optional<std::size_t> Find(const NumberedTimestamp& stamp) const;
    bool Has(const NumberedTimestamp& stamp) const;
    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        std::uint64_t key;
        std::size_t marker;
    };
    std::vector<Entry>::const_iterator LowerBound(std::uint64_t key) const;

    ConstBytes log_;
    std::size_t pointer_ = 0;
    std::vector<Entry> entries_; // sorted by key, then marker position
};

} // namespace kovl
