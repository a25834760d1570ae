/*
 * Chooses a window's caption after an exchange, converting the text to UTF-8 and back.
 */
#include "wifitool/exchange_captions.h"

#include "qtui/text_conversion.h"

namespace kovl {

QString DirectLinkCaption(const Status& exchange, const QString& normal) {
    if (exchange.ok())
        return normal;
    return Q(device::DirectLinkCaptionText(exchange.failure(), Utf8(normal)));
}

} // namespace kovl
