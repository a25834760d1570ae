/*
 * Checks that each load, mechanism and winch spectrum maps to a page of its own and that
 * out-of-range numbers are harmless. Load spectra 0 to 4 use pages 9 to 13, mechanisms 1 to 4
 * pages 14 to 17, and winches 1 to 4 pages 18 to 21.
 */
#include <gtest/gtest.h>

#include <memory>

#include "model/spectra.h"

namespace kovl {
namespace {

TEST(Spectra, EachSpectrumReadsAndWritesItsOwnPage) {
    auto image = std::make_unique<RecorderImage>();
    // Mark every spectrum page with its page number in value 0 and the step in value 131.
    for (std::size_t page = 9; page <= 21; ++page) {
        WriteU32(image->page(page), 0, static_cast<std::uint32_t>(page));
        // Value 131 is the last of 132 four-byte values: it starts at 524 and ends with the page.
        WriteF32(image->page(page), 4 * 131, static_cast<float>(page));
    }
    EXPECT_EQ(LoadSpectrum(*image, 0)[0], 9u);
    EXPECT_EQ(LoadSpectrum(*image, 4)[0], 13u);
    EXPECT_EQ(MechanismTimeSpectrum(*image, 1)[131], 14.0f);
    EXPECT_EQ(MechanismTimeSpectrum(*image, 4)[131], 17.0f);
    EXPECT_EQ(WinchTimeSpectrum(*image, 1)[131], 18.0f);
    EXPECT_EQ(WinchTimeSpectrum(*image, 4)[131], 21.0f);
    for (int outside : {-1, 5}) {
        EXPECT_EQ(LoadSpectrum(*image, outside), LoadSpectrumValues{});
        EXPECT_EQ(WinchTimeSpectrum(*image, outside), TimeSpectrumValues{});
    }
    // Mechanisms and winches count from 1, unlike load spectra, so 0 gives all zeros here.
    EXPECT_EQ(MechanismTimeSpectrum(*image, 0), TimeSpectrumValues{});

    // Taken before the setters run, so the comparison below allows changes only on page 19, the
    // page of winch 2.
    const RecorderImage before = *image;
    TimeSpectrumValues times{};
    times[131] = 0.25f;
    SetWinchTimeSpectrum(*image, 2, times);
    SetMechanismTimeSpectrum(*image, 9, times); // out of range: nothing written
    SetLoadSpectrum(*image, -1, LoadSpectrumValues{});
    EXPECT_EQ(WinchTimeSpectrum(*image, 2), times);
    for (std::size_t i = 0; i < kImageSize; ++i) {
        if (i / kPageSize != 19) {
            ASSERT_EQ(image->bytes[i], before.bytes[i]) << i;
        }
    }
}

} // namespace
} // namespace kovl
