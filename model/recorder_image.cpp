/*
 * Fills a recorder image from raw bytes, and checks or writes the three version bytes that mark
 * its data layout.
 */
#include "model/recorder_image.h"

#include <algorithm>

namespace kovl {

void LoadImageFromBytes(RecorderImage& image, ConstBytes source) {
    const std::size_t count = std::min(source.size(), kImageSize);
    std::copy_n(source.begin(), count, image.bytes.begin());
}

bool DataVersionAccepted(ConstBytes image, bool skipCheck) {
    if (skipCheck)
        return true;
    // An image too short to hold the version bytes is refused, which also keeps the comparison
    // below within the span.
    if (!FitsIn(image, kDataVersionOffset, kDataVersion.size()))
        return false;
    return std::equal(kDataVersion.begin(), kDataVersion.end(),
                      image.begin() + static_cast<std::ptrdiff_t>(kDataVersionOffset));
}

void StampDataVersion(MutableBytes page0) {
    for (std::size_t i = 0; i < kDataVersion.size(); ++i)
        WriteU8(page0, kDataVersionOffset + i, kDataVersion[i]);
}

} // namespace kovl
