#include "device/captions.h"

namespace kovl::device {

std::string DirectLinkCaptionText(const Failure& failure, const std::string& normal) {
    if (failure.kind != FailureKind::Checksum)
        return normal;
    return kDirectLinkErrorCaption + failure.detail;
}

} // namespace kovl::device
