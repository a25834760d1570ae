#pragma once
// The caller's side of the read runs' targets: its image, filled from another seed than the
// device's so that a page taken from the device shows, and the runs' one promise about it: a
// run that succeeds holds the device's image byte for byte, a run that fails leaves the
// caller's image as it was (so nothing is saved).

#include <cstdint>
#include <memory>

#include "fuzz/faulty_devices.h"
#include "fuzz/fuzz_input.h"
#include "model/outcome.h"
#include "model/recorder_image.h"

namespace kovl::fuzz {

class ReadTarget {
  public:
    explicit ReadTarget(std::uint8_t deviceSeed) {
        FillPattern(*image_, static_cast<std::uint8_t>(deviceSeed + 1));
        before_ = std::make_unique<RecorderImage>(*image_);
    }

    RecorderImage& image() { return *image_; }

    void CheckOutcome(const Status& run, const RecorderImage& device) const {
        if (run)
            KOVL_FUZZ_CHECK(image_->bytes == device.bytes);
        else
            KOVL_FUZZ_CHECK(image_->bytes == before_->bytes);
    }

  private:
    std::unique_ptr<RecorderImage> image_ = std::make_unique<RecorderImage>();
    std::unique_ptr<RecorderImage> before_;
};

} // namespace kovl::fuzz
