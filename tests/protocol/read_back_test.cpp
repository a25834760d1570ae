/*
 * Checks that written data is confirmed by reading it back and comparing. VerifyBlockPage fetches
 * a page from the device and reports either the failed read or the first difference, while
 * ComparePages does the comparison on plain buffers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "protocol/page_exchanges.h"
#include "protocol/read_back.h"
#include "tests/protocol/scripted_wifi_device.h"

namespace kovl {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The device acknowledges the write but stores something else, so the write itself succeeds and
// only the read-back finds the difference.
TEST(ReadBack, ADeviceThatStoresWronglyDoesNotPass) {
    ScriptedWifiDevice device;
    const Bytes page(kPageSize, 0x21);
    device.plan = [](const ParsedRequest& request, std::size_t) {
        return request.function == kFunctionWrite ? Reaction{Answer::StoresWrongly} : Reaction{};
    };
    ASSERT_TRUE(WriteIdentificationBlock(device.client(), page, "Иванов"));
    const auto verified = VerifyBlockPage(device.client(), kIdentificationPage, page);
    ASSERT_FALSE(verified);
    EXPECT_EQ(verified.kind(), FailureKind::Verify);
    EXPECT_EQ(verified.message(), "Данные в приборе отличаются от записанных (страница 6)");
    EXPECT_EQ(verified.failure().detail, "байт 17");

    // Without a plan the device stores correctly, and the same page now passes.
    device.plan = nullptr;
    ASSERT_TRUE(WriteIdentificationBlock(device.client(), page, "Иванов"));
    EXPECT_TRUE(VerifyBlockPage(device.client(), kIdentificationPage, page));
}

// A garbled reply must surface as its own failure, not as a difference in the data.
TEST(ReadBack, AFailedReadBackIsNotAPass) {
    ScriptedWifiDevice device;
    device.plan = [](const ParsedRequest&, std::size_t) { return Reaction{Answer::Corrupted}; };
    EXPECT_EQ(VerifyBlockPage(device.client(), 5, Bytes(kPageSize, 0)).kind(),
              FailureKind::Checksum);
}

TEST(ReadBack, ComparisonNamesTheFirstDifferingPageAndByte) {
    const Bytes written(3 * kPageSize, 0x10);
    Bytes secondPageDiffers = written;
    secondPageDiffers[kPageSize + 5] = 0x11;
    secondPageDiffers[2 * kPageSize + 9] = 0x11;
    const Bytes cut(written.begin(), written.end() - 1);

    EXPECT_TRUE(ComparePages(written, written, 7));
    // Offset 528 + 5 lies in the second page, so with 7 as the first page number it is page 8,
    // byte 5. The later difference isn't reported.
    const auto differs = ComparePages(written, secondPageDiffers, 7);
    EXPECT_EQ(differs.kind(), FailureKind::Verify);
    EXPECT_EQ(differs.message(), "Данные в приборе отличаются от записанных (страница 8)");
    EXPECT_EQ(differs.failure().detail, "байт 5");
    // The missing last byte counts as a difference: offset 1583 = 2 * 528 + 527.
    const auto shorter = ComparePages(written, cut, 0);
    EXPECT_EQ(shorter.message(), "Данные в приборе отличаются от записанных (страница 2)");
    EXPECT_EQ(shorter.failure().detail, "байт 527");
}

} // namespace
} // namespace kovl
