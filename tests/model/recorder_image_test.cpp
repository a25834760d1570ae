/*
 * Checks the flat byte image of a recorder: page offsets, the data version bytes and loading from
 * a byte sequence. Pages of 528 bytes lie back to back, so page n starts at 528 * n. Tests that
 * need an image build their own on the heap, since it takes 393888 bytes, and several look at the
 * bytes beside a written area to show that nothing spilled over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "model/recorder_image.h"

namespace kovl {
namespace {

std::unique_ptr<RecorderImage> ImageWithVersion(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
    auto image = std::make_unique<RecorderImage>();
    image->bytes[72] = a;
    image->bytes[73] = b;
    image->bytes[74] = c;
    return image;
}

TEST(RecorderImage, DataVersionCheck) {
    EXPECT_TRUE(DataVersionAccepted(ImageWithVersion(2, 0, 0)->all(), false));
    // A higher version is refused just like a lower one: of these samples only 2.0.0 passes
    // without the skip.
    EXPECT_FALSE(DataVersionAccepted(ImageWithVersion(2, 0, 1)->all(), false));
    EXPECT_FALSE(DataVersionAccepted(ImageWithVersion(3, 0, 0)->all(), false));
    EXPECT_FALSE(DataVersionAccepted(ImageWithVersion(0, 0, 0)->all(), false));
    // "/try" skips the check.
    EXPECT_TRUE(DataVersionAccepted(ImageWithVersion(2, 0, 1)->all(), true));
    EXPECT_TRUE(DataVersionAccepted(ImageWithVersion(3, 0, 0)->all(), true));
}

TEST(RecorderImage, DataVersionCheckOfATooShortSpanRejects) {
    // The version ends at byte 74, so a span needs 75 bytes. With 74 the last index is 73, and the
    // check has to reject by length before it reads.
    const std::vector<std::uint8_t> shortPage(74, 0);
    EXPECT_FALSE(DataVersionAccepted(shortPage, false));
    EXPECT_TRUE(DataVersionAccepted(shortPage, true));
}

TEST(RecorderImage, StampDataVersionWritesOnlyBytes72To74) {
    auto image = std::make_unique<RecorderImage>();
    image->bytes.fill(0x5A);
    // The fill value 0x5A makes a stray write visible in the neighbours, bytes 71 and 75.
    StampDataVersion(image->page(0));
    EXPECT_TRUE(DataVersionAccepted(image->all(), false));
    EXPECT_EQ(image->bytes[71], 0x5A);
    EXPECT_EQ(image->bytes[75], 0x5A);
}

TEST(RecorderImage, PageMapBoundaries) {
    EXPECT_EQ(kImageSize, 393888u);
    // The last page is 745: 745 * 528 + 527 = 393887, the final byte of the image.
    EXPECT_EQ(PageOffset(745) + kPageSize - 1, 393887u);
    EXPECT_EQ(PageOffset(kIdentificationPage), 3168u);
    EXPECT_EQ(PageOffset(kServicePage), 3696u);
    EXPECT_EQ(PageOffset(kStopRingPage), 13728u);
    EXPECT_EQ(PageOffset(kCycleRingPage), 24288u);
    EXPECT_EQ(PageOffset(kOperationLogPage), 77088u);
    EXPECT_EQ(kOperationLogSize, 316800u);
    EXPECT_EQ(PageOffset(kOperationLogPage) + kOperationLogSize, kImageSize);

    auto image = std::make_unique<RecorderImage>();
    const ConstBytes last = std::as_const(*image).page(745);
    EXPECT_EQ(last.size(), kPageSize);
    EXPECT_EQ(last.data() + last.size(), image->bytes.data() + image->bytes.size());
    // The log runs from page 146 to the end: 746 - 146 = 600 pages, or 316800 bytes.
    const ConstBytes log = std::as_const(*image).pages(kOperationLogPage, kPageCount - 146);
    EXPECT_EQ(log.size(), kOperationLogSize);
    EXPECT_EQ(log.data() + log.size(), image->bytes.data() + image->bytes.size());
    EXPECT_EQ(image->page(22).data(), image->bytes.data() + 11616);
}

TEST(RecorderImage, ShortSourceFillsOnlyTheStart) {
    auto image = std::make_unique<RecorderImage>();
    image->bytes.fill(0xAA);
    const std::vector<std::uint8_t> source(1000, 0x11);
    LoadImageFromBytes(*image, source);
    EXPECT_TRUE(std::all_of(image->bytes.begin(), image->bytes.begin() + 1000,
                            [](std::uint8_t b) { return b == 0x11; }));
    EXPECT_TRUE(std::all_of(image->bytes.begin() + 1000, image->bytes.end(),
                            [](std::uint8_t b) { return b == 0xAA; }));
}

TEST(RecorderImage, LongSourceIsCutToTheImage) {
    auto image = std::make_unique<RecorderImage>();
    std::vector<std::uint8_t> source(kImageSize + 100, 0x22);
    // The marker sits on the last byte that fits, so it shows that the copy reaches the end and
    // drops just the 100 bytes beyond it.
    source[kImageSize - 1] = 0x33;
    LoadImageFromBytes(*image, source);
    EXPECT_EQ(image->bytes.front(), 0x22);
    EXPECT_EQ(image->bytes.back(), 0x33);

    LoadImageFromBytes(*image, {}); // an empty source changes nothing
    EXPECT_EQ(image->bytes.back(), 0x33);
}

} // namespace
} // namespace kovl
