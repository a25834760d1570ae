#include <cstddef>
#include <cstdint>

#include "model/recorder_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static kovl::RecorderImage image;
    kovl::LoadImageFromBytes(image, kovl::ConstBytes(data, size));
    (void)kovl::DataVersionAccepted(image.all(), false);
    return 0;
}
