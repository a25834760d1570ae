/*
 * Turns the yes-or-no reply checks into Status values that carry a failure kind, a message, the
 * bytes concerned as detail and the caller's context.
 */
#include "protocol/reply_checks.h"

#include <string>

#include "protocol/link_failures.h"

namespace kovl {

namespace {

std::string HexBytes(ConstBytes bytes) {
    std::string text;
    for (const auto byte : bytes) {
        // The separator goes before each byte except the first, so there is no trailing space, and
        // an empty reply gives an empty detail.
        if (!text.empty())
            text += ' ';
        text += HexByteText(byte);
    }
    return text;
}

} // namespace

Status CrcCheck(const ReplyCrc& crc, std::string_view context) {
    if (crc.matches)
        return Success();
    return WithContext(Failure{FailureKind::Checksum, kReplyCrcMessage, CrcPairText(crc)}, context);
}

Status CrcCheck(ConstBytes reply, std::string_view context) {
    return CrcCheck(CheckReplyCrc(reply), context);
}

Status AcknowledgementCheck(ConstBytes reply, std::string_view context) {
    if (IsAcknowledgement(reply))
        return Success();
    return WithContext(Failure{FailureKind::Protocol, kNoAcknowledgementMessage, HexBytes(reply)},
                       context);
}

} // namespace kovl
