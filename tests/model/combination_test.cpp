/*
 * Checks the subtraction of an earlier recorder reading from a later one, which leaves the later
 * image holding just the period between them. The fixture builds two images that agree in version
 * and identity and differ in date; each test then changes the fields it is about, combines them
 * and reads the result back from the current image, which is altered in place. Refusals must leave
 * that image untouched, so those tests compare it with a copy taken beforehand. The final fixture
 * repeats the refusals with real files in a temporary folder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <unistd.h>

#include "model/Structu.h"
#include "model/bytes.h"
#include "model/data_file.h"
#include "model/period_combination.h"
#include "model/recorder_image.h"
#include "model/text_field.h"

namespace kovl {
namespace {

constexpr std::size_t kStatistics = PageOffset(kStatisticsPage);
constexpr std::size_t kStopRing = PageOffset(kStopRingPage);
constexpr std::size_t kCycleRing = PageOffset(kCycleRingPage);
// Size in bytes of one record, the same in the stop ring and the cycle ring.
constexpr std::size_t kRecord = 22;

// The fields run minute, hour, day, month, and year counted from 2000.
constexpr Timestamp kEarlier = {0, 10, 5, 3, 17}; // 05.03.2017 10:00
constexpr Timestamp kLater = {30, 9, 6, 3, 17};   // 06.03.2017 09:30

// Two readings of the same recorder, a day apart.
class CombinationTest : public ::testing::Test {
  protected:
    // The copy comes before the two dates are written, so the images are equal in all but the date
    // of reading. Several tests call this again to get back to a valid pair; it does not clear the
    // other pages, and whatever previous_ holds there is copied into current_.
    void SetUp() override {
        StampDataVersion(previous_->page(0));
        WriteTextField(previous_->page(kIdentificationPage), 32, 16, "1234");
        WriteTextField(previous_->page(kIdentificationPage), 367, 32, "Сидоров");
        *current_ = *previous_;
        WriteTimestamp(previous_->page(kServicePage), 0, kEarlier);
        WriteTimestamp(current_->page(kServicePage), 0, kLater);
    }

    // Expects a refusal with `message` that leaves the current image as it was.
    void ExpectRefused(const std::string& message) {
        const auto before = std::make_unique<RecorderImage>(*current_);
        const auto combined = CombineWithPrevious(*current_, *previous_, false);
        ASSERT_FALSE(combined.ok());
        EXPECT_EQ(combined.message(), message);
        EXPECT_TRUE(current_->bytes == before->bytes);
    }

    std::unique_ptr<RecorderImage> current_ = std::make_unique<RecorderImage>();
    std::unique_ptr<RecorderImage> previous_ = std::make_unique<RecorderImage>();
};

TEST_F(CombinationTest, RefusesAFileThatIsNotAnEarlierReadingOfTheSameRecorder) {
    WriteU32(current_->all(), kStatistics, 500); // something the subtraction would change

    *previous_ = *current_; // the same file twice: same date of reading
    ExpectRefused(kWrongPreviousFileMessage);

    SetUp();
    WriteU32(current_->all(), kStatistics, 500);
    // Offset 380 is byte 13 of the 32-byte field that starts at 367, so the whole field has to be
    // compared.
    previous_->page(kIdentificationPage)[380] ^= 0x01; // another installer's name, one byte
    ExpectRefused(kWrongPreviousFileMessage);

    // The first case copied the 500 into previous_ as well, and SetUp does not clear it. A
    // subtraction made by mistake would now turn the current 500 into 0, which ExpectRefused would
    // still notice.
    SetUp();
    WriteTimestamp(previous_->page(kServicePage), 0, {31, 9, 6, 3, 17}); // a minute later
    ExpectRefused(kWrongPreviousFileMessage);

    SetUp();
    // An empty stamp has day 0 and counts as 0. The previous date must be strictly earlier, and 0
    // is not earlier than 0.
    WriteTimestamp(current_->page(kServicePage), 0, {}); // both count as 0: not earlier
    WriteTimestamp(previous_->page(kServicePage), 0, {});
    ExpectRefused(kWrongPreviousFileMessage);

    // Identity and dates are valid again here, so the changed version byte is the sole reason left
    // for a refusal.
    SetUp();
    previous_->bytes[74] = 1;
    ExpectRefused(kDataVersionMessage);
}

TEST_F(CombinationTest, SkippedVersionCheckAcceptsAnyVersion) {
    // A different version byte would be refused with the check on; passing true lets the reading
    // through.
    previous_->bytes[72] = 3;
    EXPECT_TRUE(CombineWithPrevious(*current_, *previous_, true).ok());
}

TEST_F(CombinationTest, StartOfPeriodIsThePreviousDateOfReading) {
    const auto combined = CombineWithPrevious(*current_, *previous_, false);
    ASSERT_TRUE(combined.ok()) << combined.message();
    EXPECT_EQ(combined.value(), MakeDateTime({{2017, 3, 5}, 10, 0, 0}));
}

// An unusable previous date does not block the combination: as 0 it is earlier than the real
// current date, and the period then starts at 0.
TEST_F(CombinationTest, UnusablePreviousDateCountsAsZero) {
    const Timestamp unusable[] = {
        {0, 0, 0, 0, 0},    // invalid: day 0
        {0, 10, 31, 4, 17}, // passes the ranges, but 31 April does not exist
    };
    for (const Timestamp& stamp : unusable) {
        SetUp();
        WriteTimestamp(previous_->page(kServicePage), 0, stamp);
        const auto combined = CombineWithPrevious(*current_, *previous_, false);
        ASSERT_TRUE(combined.ok()) << combined.message();
        EXPECT_EQ(combined.value(), 0.0);
    }
}

TEST_F(CombinationTest, CountersWrapModulo32Bits) {
    // These are views into the images, not copies: values written through them reach
    // CombineWithPrevious, and its results are read back through `cur`.
    auto cur = current_->all();
    auto prev = previous_->all();
    WriteU32(cur, kStatistics + 0, 1000); // work time
    WriteU32(prev, kStatistics + 0, 400);
    WriteU32(cur, kStatistics + 4, 5); // trips: recorder reset since, so it wraps
    WriteU32(prev, kStatistics + 4, 7);
    WriteU32(cur, kStatistics + 8, 0xFFFFFFFF);
    const std::size_t crane0 = PageOffset(kFirstLoadSpectrumPage);
    // 131 * 4 is the offset of the 132nd counter, the last one checked on the fifth load page.
    // Together with counter 0 of the first page it tests both ends of the range.
    const std::size_t winch4Last = PageOffset(kFirstLoadSpectrumPage + 4) + 131 * 4;
    WriteU32(cur, crane0, 9); // counter 0 is differenced too
    WriteU32(prev, crane0, 4);
    WriteU32(cur, winch4Last, 1);
    WriteU32(prev, winch4Last, 2);

    ASSERT_TRUE(CombineWithPrevious(*current_, *previous_, false).ok());
    EXPECT_EQ(ReadU32(cur, kStatistics + 0), 600u);
    // 5 - 7 is -2, which is 0xFFFFFFFE as an unsigned 32-bit number. The result is neither clamped
    // to 0 nor refused.
    EXPECT_EQ(ReadU32(cur, kStatistics + 4), 0xFFFFFFFEu);
    EXPECT_EQ(ReadU32(cur, kStatistics + 8), 0xFFFFFFFFu);
    EXPECT_EQ(ReadU32(cur, crane0), 5u);
    EXPECT_EQ(ReadU32(cur, winch4Last), 0xFFFFFFFFu);
}

TEST_F(CombinationTest, HeaderLoadsAreFloatDifferencesAndTheRestOfPage8IsKept) {
    auto cur = current_->all();
    auto prev = previous_->all();
    // Five floats at offsets 12 to 31. All the values are exact in binary, such as 10.5 - 2.25 =
    // 8.25, so the results can be compared for equality.
    for (std::size_t i = 0; i < 5; ++i) {
        WriteF32(cur, kStatistics + 12 + 4 * i, 10.5f + static_cast<float>(i));
        WriteF32(prev, kStatistics + 12 + 4 * i, 2.25f);
    }
    // Time under load, ring pointers, mechanism counters: not differenced.
    for (std::size_t offset = 32; offset < kPageSize; ++offset) {
        cur[kStatistics + offset] = static_cast<std::uint8_t>(offset);
        // The previous bytes are 1 and not 0, so a subtraction that ran past offset 32 would
        // change the current bytes and be seen.
        prev[kStatistics + offset] = 1;
    }
    ASSERT_TRUE(CombineWithPrevious(*current_, *previous_, false).ok());
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(ReadF32(cur, kStatistics + 12 + 4 * i), 8.25f + static_cast<float>(i)) << i;
    for (std::size_t offset = 32; offset < kPageSize; ++offset)
        EXPECT_EQ(cur[kStatistics + offset], static_cast<std::uint8_t>(offset)) << offset;
}

TEST_F(CombinationTest, TimeSpectraSubtractTruncatedWholeNumbers) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float current, previous, expected;
    };
    // Each operand loses its fraction before the subtraction: 5.7 and 2.2 become 5 and 2 and give
    // 3, where subtracting the floats would give 3.5. The difference is then cut to 32 unsigned
    // bits and stored as a float again.
    const Case cases[] = {
        {5.7f, 2.2f, 3.0f},
        {2.9f, -1.9f, 3.0f},            // -1.9 truncates to -1, not -2
        {-0.9f, 0.0f, 0.0f},            // -0.9 truncates to 0
        {-1.5f, 0.5f, 4294967296.0f},   // -1 - 0 wraps to 2^32 - 1, nearest float 2^32
        {1.0e10f, 0.0f, 1410065408.0f}, // 10^10 modulo 2^32
        {nan, 0.0f, 0.0f},
        {7.0f, nan, 7.0f},
        {inf, 0.0f, 4294967296.0f}, // saturates, low 32 bits all ones
    };
    auto cur = current_->all();
    auto prev = previous_->all();
    const std::size_t first = PageOffset(kFirstTimeSpectrumPage);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        WriteF32(cur, first + 4 * i, cases[i].current);
        WriteF32(prev, first + 4 * i, cases[i].previous);
    }
    const std::size_t last = PageOffset(kFirstTimeSpectrumPage + 7) + 131 * 4; // page 21
    WriteF32(cur, last, 100.0f);
    // 40.5 is cut to 40, so the last cell gives 100 - 40 = 60 and not 59.5.
    WriteF32(prev, last, 40.5f);

    ASSERT_TRUE(CombineWithPrevious(*current_, *previous_, false).ok());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(ReadF32(cur, first + 4 * i), cases[i].expected)
            << cases[i].current << " - " << cases[i].previous;
    }
    EXPECT_EQ(ReadF32(cur, last), 60.0f);
}

// In C++ converting a float that is out of the integer's range, or NaN, is undefined, so such
// values need results of their own: the nearest limit for large values and infinities, 0 for NaN.
TEST(TruncateToWhole, IsDefinedForEveryFloat) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(TruncateToWhole(-2.7f), -2);
    EXPECT_EQ(TruncateToWhole(2.7f), 2);
    EXPECT_EQ(TruncateToWhole(std::ldexp(1.0f, 62)), std::int64_t{1} << 62);
    EXPECT_EQ(TruncateToWhole(-std::ldexp(1.0f, 63)), kMin); // exactly representable
    // The largest 64-bit integer is 2^63 - 1, so 2^63 is the first float that no longer fits and
    // has to saturate. Its negative, on the line above, still fits.
    EXPECT_EQ(TruncateToWhole(std::ldexp(1.0f, 63)), kMax);
    EXPECT_EQ(TruncateToWhole(3.0e38f), kMax);
    EXPECT_EQ(TruncateToWhole(-3.0e38f), kMin);
    EXPECT_EQ(TruncateToWhole(std::numeric_limits<float>::infinity()), kMax);
    EXPECT_EQ(TruncateToWhole(-std::numeric_limits<float>::infinity()), kMin);
    EXPECT_EQ(TruncateToWhole(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST_F(CombinationTest, RecordsCarriedOverFromThePreviousReadingAreCleared) {
    auto cur = current_->all();
    auto prev = previous_->all();
    // The first and last records of both rings, 480 stops and 2400 cycles, plus one from the
    // middle: a loop that is one record short leaves an end uncleared.
    const std::size_t records[] = {kStopRing, kStopRing + 479 * kRecord, kCycleRing,
                                   kCycleRing + 2399 * kRecord, kCycleRing + 100 * kRecord};
    for (const std::size_t at : records) {
        // The bytes run from 1 to 22 and none is 0, so the check for zeros below proves that the
        // whole record was cleared.
        for (std::size_t b = 0; b < kRecord; ++b)
            cur[at + b] = prev[at + b] = static_cast<std::uint8_t>(b + 1);
    }
    // A new record: differs from what the previous file holds at the same slot in one byte.
    const std::size_t fresh = kCycleRing + 101 * kRecord;
    for (std::size_t b = 0; b < kRecord; ++b)
        cur[fresh + b] = prev[fresh + b] = static_cast<std::uint8_t>(b + 1);
    // The last byte changes from 22 to 0x80, so a comparison that stopped one byte short would
    // take the record for an old one and clear it.
    cur[fresh + 21] = 0x80;

    ASSERT_TRUE(CombineWithPrevious(*current_, *previous_, false).ok());
    for (const std::size_t at : records) {
        for (std::size_t b = 0; b < kRecord; ++b)
            ASSERT_EQ(cur[at + b], 0) << at << " + " << b;
    }
    EXPECT_EQ(cur[fresh], 1);
    EXPECT_EQ(cur[fresh + 21], 0x80);
}

TEST_F(CombinationTest, AreasOutsideTheStatisticsAreKept) {
    // Identical filler in both images: every differenced area becomes zero, nothing else moves.
    for (std::size_t i = 0; i < kImageSize; ++i)
        current_->bytes[i] = previous_->bytes[i] = static_cast<std::uint8_t>(i * 7 % 253 + 1);
    // The filler has overwritten the version and both dates, so they are written again or the pair
    // would be refused. The identity fields need nothing, being the same filler in both images.
    StampDataVersion(current_->page(0));
    StampDataVersion(previous_->page(0));
    WriteTimestamp(previous_->page(kServicePage), 0, kEarlier);
    WriteTimestamp(current_->page(kServicePage), 0, kLater);
    const auto before = std::make_unique<RecorderImage>(*current_);

    ASSERT_TRUE(CombineWithPrevious(*current_, *previous_, false).ok());
    // Compares the bytes from `from` up to but not including `to`, so neighbouring areas can share
    // a boundary.
    const auto unchanged = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            if (current_->bytes[i] != before->bytes[i])
                return false;
        }
        return true;
    };
    EXPECT_TRUE(unchanged(0, kStatistics));                            // pages 0..7
    EXPECT_TRUE(unchanged(kStatistics + 32, PageOffset(9)));           // rest of page 8
    EXPECT_TRUE(unchanged(PageOffset(22), kStopRing));                 // info text, 24..25
    EXPECT_TRUE(unchanged(PageOffset(kOperationLogPage), kImageSize)); // operation log
    // Both rings hold the same records in the two images, so all of them count as carried over.
    // The filler bytes run from 1 to 253, so a 0 here can only come from the clearing.
    for (std::size_t i = kStopRing; i < PageOffset(kOperationLogPage); ++i)
        ASSERT_EQ(current_->bytes[i], 0) << i;
}

class CombinationFileTest : public CombinationTest {
  protected:
    void SetUp() override {
        CombinationTest::SetUp();
        // The process id and the test's name make the folder unique, so test programs running side
        // by side do not delete each other's files.
        folder_ = std::filesystem::temp_directory_path() /
                  ("kovl_comb_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
};

// Pages 0..7 of a previous reading would pass the same-recorder test and subtract zeros.
TEST_F(CombinationFileTest, AShortPreviousFileIsRefused) {
    WriteU32(current_->all(), kStatistics, 500);
    WriteU32(previous_->all(), kStatistics, 200); // beyond the short file's end
    const auto before = std::make_unique<RecorderImage>(*current_);
    const std::filesystem::path path = folder_ / "PREV.BBU";
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before it is read below.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(previous_->bytes.data()),
               static_cast<std::streamsize>(kStatistics)); // pages 0..7 only

    // Skipping the version check must not skip the size check: both runs give the same refusal,
    // which states the file's actual size.
    for (const bool skipVersionCheck : {false, true}) {
        const auto combined = CombineWithPreviousFile(*current_, path, skipVersionCheck);
        ASSERT_FALSE(combined.ok());
        EXPECT_EQ(combined.kind(), FailureKind::InvalidInput);
        EXPECT_EQ(combined.message(), DataFileSizeText(kStatistics));
        EXPECT_TRUE(current_->bytes == before->bytes);
    }
}

TEST_F(CombinationFileTest, UnusableFileLeavesTheCurrentImage) {
    const std::filesystem::path wrong = folder_ / "prev.bbd";
    // The contents are a valid reading saved in full, so the extension alone has to cause the
    // refusal.
    ASSERT_TRUE(SaveDataFile(wrong, *previous_).ok());
    WriteU32(current_->all(), kStatistics, 500);
    const auto before = std::make_unique<RecorderImage>(*current_);

    const auto refused = CombineWithPreviousFile(*current_, wrong, false);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.message(), kWrongExtensionMessage);

    const std::filesystem::path absent = folder_ / "absent.bbu";
    const auto missing = CombineWithPreviousFile(*current_, absent, false);
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.message().find(absent.string()), std::string::npos);
    EXPECT_TRUE(current_->bytes == before->bytes);
}

} // namespace
} // namespace kovl
