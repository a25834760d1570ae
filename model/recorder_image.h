#pragma once
// The recorder image: 746 pages of 528 bytes, and the map of what each page holds.

#include <array>
#include <cstddef>
#include <cstdint>

#include "model/bytes.h"

namespace kovl {

inline constexpr std::size_t kPageSize = 528;
inline constexpr std::size_t kPageCount = 746;
inline constexpr std::size_t kImageSize = kPageSize * kPageCount; // 393,888

// Pages of the map.
inline constexpr std::size_t kNormalisationPage = 0;
inline constexpr std::size_t kFirstModePage = 1;
inline constexpr std::size_t kOptionsPage = 5;
inline constexpr std::size_t kIdentificationPage = 6;
inline constexpr std::size_t kServicePage = 7;
inline constexpr std::size_t kStatisticsPage = 8;
inline constexpr std::size_t kFirstLoadSpectrumPage = 9;  // crane, winches 1..4
inline constexpr std::size_t kFirstTimeSpectrumPage = 14; // mechanisms 1..4, then winches 1..4
inline constexpr std::size_t kInfoTextPage = 22;          // pages 22 and 23
inline constexpr std::size_t kInfoTextSize = 2 * kPageSize;
inline constexpr std::size_t kStopRingPage = 26;
inline constexpr std::size_t kCycleRingPage = 46;
inline constexpr std::size_t kOperationLogPage = 146;
inline constexpr std::size_t kOperationLogSize = (kPageCount - kOperationLogPage) * kPageSize;

// Image bytes 72..74 carry the data layout version.
inline constexpr std::size_t kDataVersionOffset = 72;
inline constexpr std::array<std::uint8_t, 3> kDataVersion = {2, 0, 0};

constexpr std::size_t PageOffset(std::size_t page) {
    return page * kPageSize;
}
// Pages first .. first + count - 1 all lie in the image (no overflow for any first and count).
constexpr bool PagesInsideImage(std::size_t first, std::size_t count) {
    return first <= kPageCount && count <= kPageCount - first;
}

struct RecorderImage {
    std::array<std::uint8_t, kImageSize> bytes{};

    ConstBytes all() const { return bytes; }
    MutableBytes all() { return bytes; }
    ConstBytes page(std::size_t index) const {
        return ConstBytes(bytes).subspan(PageOffset(index), kPageSize);
    }
    MutableBytes page(std::size_t index) {
        return MutableBytes(bytes).subspan(PageOffset(index), kPageSize);
    }
    ConstBytes pages(std::size_t first, std::size_t count) const {
        return ConstBytes(bytes).subspan(PageOffset(first), count * kPageSize);
    }
    MutableBytes pages(std::size_t first, std::size_t count) {
        return MutableBytes(bytes).subspan(PageOffset(first), count * kPageSize);
    }
};

// Copies up to kImageSize bytes to the start of the image; the rest keeps its contents.
void LoadImageFromBytes(RecorderImage& image, ConstBytes source);

// Accepted when bytes 72..74 are 2, 0, 0, or always when the check is switched off ("/try").
bool DataVersionAccepted(ConstBytes image, bool skipCheck);
void StampDataVersion(MutableBytes page0);

inline constexpr const char* kDataVersionMessage =
    "Версия данных регистратора не совпадает с версией обрабатываемых программой обработки.";

} // namespace kovl
