// Reading written pages back after a whole-image write: a device that acknowledged but stored
// something else is found, with the page.
#include <gtest/gtest.h>

#include <memory>

#include "protocol/image_transfer.h"
#include "protocol/read_back.h"
#include "tests/protocol/scripted_wifi_device.h"

namespace kovl {
namespace {

// The page number is added because 528 bytes in steps of 13 move the pattern on by 208 modulo 256,
// which alone would make pages 16 apart identical, and a page read from the wrong place could
// pass. The image is kept on the heap, being 746 pages of 528 bytes.
std::unique_ptr<RecorderImage> PatternImage() {
    auto image = std::make_unique<RecorderImage>();
    for (std::size_t i = 0; i < image->bytes.size(); ++i)
        image->bytes[i] = static_cast<std::uint8_t>(i * 13 + i / kPageSize);
    return image;
}

TEST(VerifyImagePages, WrittenPagesThatReadBackTheSamePass) {
    ScriptedWifiDevice device;
    const auto written = PatternImage();
    ASSERT_TRUE(WriteImagePages(device.client(), *written, 0, kPageCount));
    std::size_t reported = 0;
    RunControl control;
    control.progress = [&](std::size_t done, std::size_t total) {
        reported = done;
        EXPECT_EQ(total, kPageCount);
    };
    ASSERT_TRUE(VerifyImagePages(device.client(), *written, 0, kPageCount, {}, control));
    EXPECT_EQ(reported, kPageCount);
    // The last page is read once in all, so the write before the verification does no read-back of
    // its own.
    EXPECT_EQ(device.RequestsOf(kFunctionRead, 745), 1u);
}

TEST(VerifyImagePages, APageStoredWronglyIsNamed) {
    ScriptedWifiDevice device;
    device.plan = [](const ParsedRequest& request, std::size_t) {
        return request.function == kFunctionWrite && request.page == 300
                   ? Reaction{Answer::StoresWrongly}
                   : Reaction{};
    };
    const auto written = PatternImage();
    // This succeeds although page 300 is stored wrongly, since the device still acknowledges it;
    // the difference comes out in the verification.
    ASSERT_TRUE(WriteImagePages(device.client(), *written, 7, kPageCount - 7));
    const auto verified = VerifyImagePages(device.client(), *written, 7, kPageCount - 7);
    ASSERT_FALSE(verified);
    EXPECT_EQ(verified.kind(), FailureKind::Verify);
    // The page is numbered from the start of the image, not from page 7 where the range begins;
    // the detail below is the offset inside that page.
    EXPECT_EQ(verified.message(), std::string(kWrittenDataDifferMessage) + " (страница 300)");
    EXPECT_EQ(verified.failure().detail, "байт 17");
    // It stops at the difference.
    EXPECT_EQ(device.RequestsOf(kFunctionRead, 301), 0u);
}

TEST(VerifyImagePages, AReadBackThatKeepsFailingGivesUpAfterItsRepeats) {
    ScriptedWifiDevice device;
    device.plan = [](const ParsedRequest& request, std::size_t) {
        return request.function == kFunctionRead && request.page == 9 ? Reaction{Answer::Corrupted}
                                                                      : Reaction{};
    };
    const auto written = PatternImage();
    // Filled directly, so no write request precedes the reads.
    device.image() = *written;
    PageRunOptions options;
    options.maxRepeats = 3;
    const auto verified = VerifyImagePages(device.client(), *written, 0, 20, options);
    ASSERT_FALSE(verified);
    EXPECT_EQ(verified.kind(), FailureKind::Checksum);
    // The first attempt and three repeats make four. The failure is Checksum, not Verify, because
    // no intact reply was there to compare.
    EXPECT_EQ(device.RequestsOf(kFunctionRead, 9), 4u);
}

TEST(VerifyImagePages, PagesOutsideTheImageAreRefusedBeforeAnythingIsSent) {
    ScriptedWifiDevice device;
    const auto written = PatternImage();
    // 700 + 47 = 747 reaches one page past the 746 of the image, although the first page is valid.
    EXPECT_EQ(VerifyImagePages(device.client(), *written, 700, 47).kind(),
              FailureKind::InvalidInput);
    EXPECT_TRUE(device.requests().empty());
}

} // namespace
} // namespace kovl
