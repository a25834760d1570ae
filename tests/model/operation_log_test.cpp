/*
 * Checks the operation log, a ring of bytes in which each operation is a marker, a seven-byte
 * timestamp and a run of 11-byte samples. The first tests fix the behaviour of the plain
 * byte-by-byte searches, the pointer arithmetic and the sample coding on small hand-made logs.
 * Those searches then serve as the reference for OperationLogIndex, which must give identical
 * answers on generated logs. Find depends on the write pointer and may match a timestamp that
 * wraps past the end, while Has depends on neither and rejects such a match.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/operation_log.h"
#include "model/statistics_header.h"

namespace kovl {
namespace {

// The two stamps differ only in bytes 0 and 2, so a search that skipped either number or minutes
// alone would still need the other to tell them apart.
constexpr NumberedTimestamp kStamp = {0x2A, 0x00, 7, 14, 5, 3, 17};
constexpr NumberedTimestamp kOther = {0x2B, 0x00, 8, 14, 5, 3, 17};

// A log of zeros (never a marker) of the given size.
std::vector<std::uint8_t> ZeroLog(std::size_t size) {
    return std::vector<std::uint8_t>(size, 0);
}

TEST(OperationLogLiteral, BackwardSearchMeetsTheNewestMarkerBeforeThePointer) {
    auto log = ZeroLog(200);
    // The operations with kStamp lie at 40 and 120 and the one with kOther between them, so the
    // search has to pass over a marker with the wrong timestamp. A result is the marker position
    // plus 8, the first byte after the header.
    WriteOperationHeader(log, 40, kStamp);
    WriteOperationHeader(log, 120, kStamp);
    WriteOperationHeader(log, 80, kOther);
    struct Case {
        std::size_t pointer;
        std::size_t firstSample;
    };
    // The search begins at pointer - 1, runs downwards, wraps to the last byte and ends at the
    // pointer itself. Pointer 100 passes 80 and stops at 40, giving 48. Pointer 321 is 321 - 200 =
    // 121 and behaves like the first row.
    const Case cases[] = {
        {121, 128}, // the marker just before the pointer is examined first
        {120, 48},  // a marker at the pointer itself is examined last
        {100, 48},  //
        {41, 48},   //
        {40, 128},  // nothing below: wraps to the end and meets the later one
        {0, 128},   // pointer 0 starts at the last byte
        {200, 128}, // a pointer of the log's size is position 0
        {321, 128}, // larger pointers wrap the same way
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindOperationLiteral(log, c.pointer, kStamp), c.firstSample)
            << "pointer " << c.pointer;
    }
    // A stamp that is nowhere in the log ends the search after one full turn.
    EXPECT_EQ(FindOperationLiteral(log, 0, {1, 2, 3, 4, 5, 6, 7}), std::nullopt);
    EXPECT_TRUE(HasOperationLiteral(log, kStamp));
    EXPECT_TRUE(HasOperationLiteral(log, kOther));
}

TEST(OperationLogLiteral, TimestampWrappingPastTheEndIsFoundButNotCountedAsHeld) {
    auto log = ZeroLog(100);
    WriteOperationHeader(log, 97, kStamp); // timestamp bytes at 98, 99, 0..4
    EXPECT_EQ(log[4], kStamp[6]);
    EXPECT_EQ(FindOperationLiteral(log, 50, kStamp), 5u); // 97 + 8 wrapped
    // The held check needs all seven timestamp bytes before the end of the log. In 100 bytes the
    // highest marker that qualifies is 92, with its timestamp at 93 to 99.
    EXPECT_FALSE(HasOperationLiteral(log, kStamp));
    // The last marker whose timestamp still fits counts.
    WriteOperationHeader(log, 92, kOther);
    EXPECT_TRUE(HasOperationLiteral(log, kOther));
    // 92 + 8 is 100, so the first sample wraps to position 0 although the header itself does not
    // wrap.
    EXPECT_EQ(FindOperationLiteral(log, 93, kOther), 0u);
}

TEST(OperationLogLiteral, EmptyAndTinyLogsFindNothingSafely) {
    EXPECT_EQ(FindOperationLiteral({}, 5, kStamp), std::nullopt);
    EXPECT_FALSE(HasOperationLiteral({}, kStamp));
    // The log is shorter than a timestamp, so the comparison goes round it more than once. With
    // every byte 0xFF it still matches, but a seven-byte timestamp cannot fit and Has stays false.
    const std::vector<std::uint8_t> tiny(5, 0xFF);
    const NumberedTimestamp allFF = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(FindOperationLiteral(tiny, 3, allFF), 0u); // marker at 2, 2 + 8 wrapped in 5
    EXPECT_FALSE(HasOperationLiteral(tiny, allFF));
    EXPECT_EQ(OperationLogIndex::Build(tiny, 3).Find(allFF), 0u);
    EXPECT_FALSE(OperationLogIndex::Build(tiny, 3).Has(allFF));
    EXPECT_EQ(OperationLogIndex::Build({}, 3).size(), 0u);
    EXPECT_EQ(OperationLogIndex::Build({}, 3).Find(kStamp), std::nullopt);
    EXPECT_FALSE(OperationLogIndex::Build({}, 3).Has(allFF));
}

TEST(OperationLogPointer, HeaderPointerIsWrappedIntoTheLog) {
    struct Case {
        // Both parts are signed, so the header can hold negative or oversized values and the
        // position must still fall inside the log.
        std::int16_t page, offset;
        std::size_t position;
    };
    // The position is page * kPageSize + offset, reduced to the range from 0 up to the log size.
    // The log is 600 pages of 528 bytes, so page 600 is position 0 again and page -1 is the last
    // page. The remainder operator alone would leave negative inputs negative.
    const Case cases[] = {
        {0, 0, 0},
        {599, 527, kOperationLogSize - 1},
        {600, 0, 0},
        {-1, 0, kOperationLogSize - kPageSize},
        {0, -1, kOperationLogSize - 1},
        {32767, 32767, (32767u * kPageSize + 32767u) % kOperationLogSize},
        {-32768, -32768, kOperationLogSize - (32768u * kPageSize + 32768u) % kOperationLogSize},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OperationLogPosition({c.page, c.offset}), c.position)
            << c.page << "/" << c.offset;
    }
}

TEST(OperationSamples, BitsAndLoadsSitWhereTheRecorderPutsThem) {
    // Bits are counted from the lowest: the low half of byte 0, 0101, gives relays true, false,
    // true, false. Bytes 2 to 5 are the channel loads, and the trailing 9s are not part of the
    // decoded sample.
    std::vector<std::uint8_t> log = {0b1010'0101, 0b0101'0010, 10, 20, 30, 131, 9, 9, 9, 9, 9};
    const OperationSample s = DecodeOperationSample(log, 0);
    EXPECT_EQ(s.relay, (std::array<bool, 4>{true, false, true, false}));
    EXPECT_FALSE(s.sound);
    EXPECT_TRUE(s.blocking);
    EXPECT_TRUE(s.notPlotted);
    EXPECT_FALSE(s.speed);
    EXPECT_TRUE(s.slack1);
    EXPECT_FALSE(s.slack2);
    EXPECT_FALSE(s.relay8);
    EXPECT_TRUE(s.sensorBreak);
    EXPECT_FALSE(s.skew);
    EXPECT_TRUE(s.anemometer);
    EXPECT_EQ(s.channelLoad, (std::array<std::uint8_t, 4>{10, 20, 30, 131}));

    // Writing back keeps the uninterpreted bits (byte 0 bit 6, byte 1 bit 7) and bytes 6..10.
    std::vector<std::uint8_t> other(11, 0xFF);
    EncodeOperationSample(s, other, 0);
    EXPECT_EQ(DecodeOperationSample(other, 0), s);
    // The source byte was 1010'0101. The 1 in bit 6 comes from the 0xFF already in the target, so
    // the encoder has to merge into the byte, not replace it.
    EXPECT_EQ(other[0], 0b1110'0101);
    EXPECT_EQ(other[1], 0b1101'0010);
    EXPECT_EQ(other[6], 0xFF);
}

TEST(OperationSamples, WrappedOperationIsReadContiguouslyAcrossTheEnd) {
    auto log = ZeroLog(100);
    // The header fills 72 to 79, so the first sample starts at 80.
    WriteOperationHeader(log, 72, kStamp);
    std::vector<OperationSample> written;
    std::size_t position = 80;
    for (std::uint8_t n = 1; n <= 4; ++n) { // samples at 80, 91 (to byte 1), 2, 13
        OperationSample s;
        s.channelLoad = {n, static_cast<std::uint8_t>(n + 10), static_cast<std::uint8_t>(n + 20),
                         static_cast<std::uint8_t>(n + 30)};
        // Sets a different relay in each sample, so samples returned in the wrong order are
        // noticed in the bits as well as in the loads.
        s.relay[n % 4] = true;
        EncodeOperationSample(s, log, position);
        written.push_back(s);
        position = NextSamplePosition(position, log.size());
    }
    EXPECT_EQ(position, 24u);
    // A marker where a sample would begin ends the operation. Without it the reader would go on
    // and return the zero bytes as further samples.
    log[24] = kOperationMarker; // the next operation

    // Going down from 29, the search meets the marker at 24 first, but zeros follow it instead of
    // kStamp. It then wraps and finds the one at 72.
    const auto first = FindOperationLiteral(log, 30, kStamp);
    ASSERT_EQ(first, 80u);
    EXPECT_EQ(ReadOperationSamples(log, *first), written);

    // A sample straddling the end: bytes 95..99 then 0..5.
    auto straddling = ZeroLog(100);
    OperationSample s;
    s.speed = true;
    s.channelLoad = {1, 2, 3, 4};
    // Position 99 holds byte 0 of the sample, and the rest wraps: byte 1 goes to position 0 and
    // the four loads to 1 to 4.
    EncodeOperationSample(s, straddling, 99);
    EXPECT_EQ(straddling[0], 0x01);
    EXPECT_EQ(straddling[4], 4);
    EXPECT_EQ(DecodeOperationSample(straddling, 99), s);
}

TEST(OperationSamples, ReadingWithoutAClosingMarkerStopsAfterOneTurn) {
    auto log = ZeroLog(kOperationLogSize);
    WriteOperationHeader(log, 1000, kStamp);
    const auto first = FindOperationLiteral(log, 0, kStamp);
    ASSERT_EQ(first, 1008u);
    // The log size is a multiple of 11, so the sample positions never reach the marker itself.
    EXPECT_EQ(ReadOperationSamples(log, *first).size(), kOperationLogSize / kOperationSampleSize);
}

// --- the index against the literal searches ---------------------------------------------

class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() { // splitmix64: the same sequence on every platform
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // n must not be zero, so callers check that a list has entries before drawing an index from
    // it.
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }
    bool Percent(std::size_t p) { return Below(100) < p; }
    std::uint8_t Byte() { return static_cast<std::uint8_t>(Next()); }
    // Both ends are included: InRange(0, 3) draws from four values, hence the + 1.
    std::uint8_t InRange(int low, int high) {
        return static_cast<std::uint8_t>(
            low + static_cast<int>(Below(static_cast<std::size_t>(high - low + 1))));
    }

  private:
    std::uint64_t state_;
};

// Braced initialisers are evaluated left to right, so a seed gives the same stamp with every
// compiler. Day and month are drawn separately, so 31 February can occur; the fields are in range
// one by one, not as a calendar date.
NumberedTimestamp RandomValidStamp(Rng& rng) {
    // Few sequence numbers and years, so that different operations share timestamps.
    return {rng.InRange(0, 3),  0,
            rng.InRange(0, 59), rng.InRange(0, 23),
            rng.InRange(1, 31), rng.InRange(1, 12),
            rng.InRange(17, 18)};
}

// Starts from a stamp with all fields in range and spoils one of them, or fills it with 0xFF. The
// index must answer such queries exactly like the literal search too.
NumberedTimestamp RandomInvalidStamp(Rng& rng) {
    NumberedTimestamp stamp = RandomValidStamp(rng);
    switch (rng.Below(5)) {
    case 0:
        stamp[2] = rng.InRange(60, 255);
        break;
    case 1:
        stamp[3] = rng.InRange(24, 255);
        break;
    case 2:
        stamp[4] = 0;
        break;
    case 3:
        stamp[5] = rng.InRange(13, 255);
        break;
    default:
        stamp.fill(0xFF);
        break; // what erased flash looks like
    }
    return stamp;
}

struct GeneratedLog {
    std::vector<std::uint8_t> bytes;
    // Stamps written at some point, fake ones included. Some may have been overwritten since, so a
    // query taken from here need not be found.
    std::vector<NumberedTimestamp> queries;
    NumberedTimestamp wrapping{}; // of the marker whose timestamp wraps past the end
    // Where the regular writing stopped, taken before the wrapping operation is added.
    std::size_t writeEnd = 0;
};

// Operations written round the ring from a random start, as the recorder does: erased gaps,
// 0xFF bytes and fake markers inside samples, repeated timestamps, old operations overwritten,
// and one marker whose timestamp wraps past the end.
GeneratedLog GenerateLog(std::size_t size, std::uint64_t seed) {
    Rng rng(seed);
    GeneratedLog out;
    out.bytes.assign(size, 0xFF);
    // Accepts positions beyond the end: position keeps growing during generation and is reduced
    // only when a byte is stored.
    auto put = [&](std::size_t position, std::uint8_t value) {
        out.bytes[position % size] = value;
    };
    std::size_t position = rng.Below(size);
    // With half a ring much of the log stays erased. With one and a half rings the later
    // operations overwrite the earlier ones and may leave partial remains.
    const std::size_t budget = rng.Percent(30) ? size / 2 : size + size / 2;
    std::size_t written = 0;
    auto writeOperation = [&](const NumberedTimestamp& stamp) {
        WriteOperationHeader(out.bytes, position, stamp);
        position += kOperationHeaderSize;
        const std::size_t samples = 1 + rng.Below(40);
        for (std::size_t n = 0; n < samples; ++n) {
            // Clearing bit 6 turns 0xFF into 0xBF, so a sample's first byte cannot be mistaken for
            // the marker that ends an operation.
            put(position, static_cast<std::uint8_t>(rng.Byte() & 0xBF)); // never a marker
            for (std::size_t i = 1; i < kOperationSampleSize; ++i)
                put(position + i, rng.Percent(4) ? 0xFF : rng.Byte());
            if (rng.Percent(3)) { // 0xFF and a timestamp inside a sample
                const NumberedTimestamp fake = rng.Percent(50) && !out.queries.empty()
                                                   ? out.queries[rng.Below(out.queries.size())]
                                                   : RandomValidStamp(rng);
                // The fake header takes bytes 3 to 10 of the sample, 3 + 8 = 11, so it ends
                // exactly with the sample and leaves the first byte of the next one alone.
                WriteOperationHeader(out.bytes, (position + 3) % size, fake);
                out.queries.push_back(fake);
            }
            position += kOperationSampleSize;
        }
        written += kOperationHeaderSize + samples * kOperationSampleSize;
    };
    while (written < budget) {
        if (rng.Percent(8)) { // an erased stretch
            const std::size_t gap = 1 + rng.Below(300);
            for (std::size_t i = 0; i < gap; ++i)
                put(position + i, 0xFF);
            position += gap;
            written += gap;
        }
        // A repeated stamp puts several operations with equal timestamps in the ring, so the
        // answer depends on where the pointer is.
        const NumberedTimestamp stamp = rng.Percent(15) && !out.queries.empty()
                                            ? out.queries[rng.Below(out.queries.size())]
                                            : RandomValidStamp(rng);
        out.queries.push_back(stamp);
        writeOperation(stamp);
    }
    out.writeEnd = position % size;
    // Puts the marker on one of the last seven bytes, so at least one timestamp byte wraps. With
    // 600 bytes it falls between 593 and 599, while 592 would be the last place where the
    // timestamp fits.
    position = size - 1 - rng.Below(kNumberedTimestampSize);
    out.wrapping = RandomValidStamp(rng);
    // Written last so that no later operation can overwrite its header. Its own samples take at
    // most 440 bytes, too few to come round to it even in the 600-byte log.
    writeOperation(out.wrapping);
    return out;
}

void ExpectIndexMatchesLiteral(std::size_t size, std::uint64_t seed, std::size_t maxQueries) {
    SCOPED_TRACE(testing::Message() << "size " << size << ", seed " << seed);
    GeneratedLog log = GenerateLog(size, seed);
    Rng rng(seed * 7919 + 1);
    std::vector<NumberedTimestamp> queries;
    // Added first, so the wrapped timestamp is queried however small maxQueries is.
    queries.push_back(log.wrapping);
    while (queries.size() < maxQueries && !log.queries.empty())
        queries.push_back(log.queries[rng.Below(log.queries.size())]);
    // These 20 come on top of maxQueries: stamps that are probably absent, and stamps with a field
    // out of range.
    for (int i = 0; i < 10; ++i) {
        queries.push_back(RandomValidStamp(rng));
        queries.push_back(RandomInvalidStamp(rng));
    }
    std::vector<std::size_t> pointers = {log.writeEnd, 0, size - 1, rng.Below(size), size};
    // Pointers on a marker and just after it: the first and the last position examined.
    for (std::size_t i = 0, added = 0; i < queries.size() && added < 2; ++i) {
        if (const auto first = FindOperationLiteral(log.bytes, rng.Below(size), queries[i])) {
            // Steps back from the first sample to the marker. Adding size first keeps the unsigned
            // subtraction from going below zero: in 600 bytes, 5 + 600 - 8 = 597.
            const std::size_t marker = (*first + size - kOperationHeaderSize) % size;
            pointers.push_back(marker);
            pointers.push_back(marker + 1);
            ++added;
        }
    }

    // Has does not depend on the pointer, so one literal pass per query serves all the indexes
    // built below.
    std::vector<bool> has;
    for (const NumberedTimestamp& q : queries)
        has.push_back(HasOperationLiteral(log.bytes, q));

    std::size_t found = 0;
    std::size_t findOnly = 0;
    for (const std::size_t pointer : pointers) {
        // Find does depend on the pointer, so each pointer needs an index of its own.
        const OperationLogIndex index = OperationLogIndex::Build(log.bytes, pointer);
        for (std::size_t i = 0; i < queries.size(); ++i) {
            const NumberedTimestamp& q = queries[i];
            const auto literal = FindOperationLiteral(log.bytes, pointer, q);
            ASSERT_EQ(index.Find(q), literal) << NumberedTimestampText(q) << " at " << pointer;
            ASSERT_EQ(index.Has(q), has[i]) << NumberedTimestampText(q);
            found += literal ? 1 : 0;
            findOnly += (literal && !has[i]) ? 1 : 0;
        }
    }
    // The generated logs must exercise both answers and the wrapped timestamp.
    EXPECT_GT(found, 0u);
    EXPECT_LT(found, queries.size() * pointers.size());
    // At least one stamp must be found by Find and yet not held according to Has, which is the
    // case the wrapping operation was placed for.
    EXPECT_GT(findOnly, 0u);
}

TEST(OperationLogIndex, AnswersExactlyLikeTheLiteralSearchesOnSmallLogs) {
    for (const std::size_t size : {std::size_t{600}, std::size_t{1001}, std::size_t{5000}}) {
        for (std::uint64_t seed = 1; seed <= 12; ++seed)
            ExpectIndexMatchesLiteral(size, seed, 200);
    }
}

TEST(OperationLogIndex, AnswersExactlyLikeTheLiteralSearchesOnAFullSizeLog) {
    // A literal search may visit all 316800 positions for one query, so the full-size run uses
    // fewer seeds and queries than the small logs.
    for (std::uint64_t seed = 100; seed <= 101; ++seed)
        ExpectIndexMatchesLiteral(kOperationLogSize, seed, 40);
}

TEST(OperationLogIndex, ErasedFlashLeavesTheIndexEmptyButInvalidQueriesStillMatch) {
    const std::vector<std::uint8_t> erased(kOperationLogSize, 0xFF);
    const OperationLogIndex index = OperationLogIndex::Build(erased, 1234);
    EXPECT_EQ(index.size(), 0u);
    EXPECT_FALSE(index.Has(kStamp));
    const NumberedTimestamp allFF = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_TRUE(index.Has(allFF));
    // Every position matches here, so the answer is simply the first one examined: marker 1233,
    // first sample 1241.
    EXPECT_EQ(index.Find(allFF), FindOperationLiteral(erased, 1234, allFF));
}

} // namespace
} // namespace kovl

namespace kovl {
namespace {

TEST(OperationLogIndex, ForImageSearchesTheImageLogFromItsHeaderPointer) {
    auto image = std::make_unique<RecorderImage>();
    // Headers written through this view land in the image itself, which is what ForImage reads.
    const MutableBytes log = OperationLog(*image);
    WriteOperationHeader(log, 1000, kStamp);
    WriteOperationHeader(log, 5000, kStamp);
    struct Case {
        RingPointer pointer;
        std::size_t firstSample;
    };
    // With 528-byte pages, {5, 360} is 5 * 528 + 360 = 3000 and {11, 192} is 5808 + 192 = 6000.
    // The same log gives two answers, so an index that ignored the header pointer would fail one
    // row.
    const Case cases[] = {
        {{5, 360}, 1000 + kOperationHeaderSize},  // byte 3000: the marker at 1000 comes first
        {{11, 192}, 5000 + kOperationHeaderSize}, // byte 6000: the marker at 5000 comes first
    };
    for (const Case& c : cases) {
        StatisticsHeader header;
        header.logPointer = c.pointer;
        // The pointer must be in the statistics page before the index is built, since ForImage
        // takes it from there.
        EncodeStatisticsHeader(header, image->page(kStatisticsPage));
        const OperationLogIndex index = OperationLogIndex::ForImage(*image);
        EXPECT_EQ(index.Find(kStamp), c.firstSample);
        EXPECT_EQ(index.Find(kStamp),
                  FindOperationLiteral(log, OperationLogPosition(c.pointer), kStamp));
        EXPECT_TRUE(index.Has(kStamp));
    }
}

} // namespace
} // namespace kovl
