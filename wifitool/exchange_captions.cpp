/*
 * Picks a window's caption after an exchange; only a checksum failure replaces the normal one,
 * adding its detail.
 */
#include "wifitool/exchange_captions.h"

#include "qtui/text_conversion.h"

namespace kovl {

QString DirectLinkCaption(const Status& exchange, const QString& normal) {
    if (exchange.ok() || exchange.kind() != FailureKind::Checksum)
        return normal;
    return QString::fromUtf8(kDirectLinkErrorCaption) + Q(exchange.failure().detail);
}

} // namespace kovl
