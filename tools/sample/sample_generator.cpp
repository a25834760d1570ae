#include "tools/sample/sample_generator.h"

namespace kovl {

RecorderImage GenerateSampleImage(const SampleOptions& options) {
    RecorderImage image;
    (void)options;
    StampDataVersion(image.page(0));
    return image;
}

} // namespace kovl
