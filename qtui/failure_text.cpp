/*
 * Converts both UTF-8 parts with Q and adds the newline only with a detail.
 */
#include "qtui/failure_text.h"

#include "qtui/text_conversion.h"

namespace kovl {

QString FailureText(const Failure& failure) {
    QString text = Q(failure.message);
    if (!failure.detail.empty())
        text += u'\n' + Q(failure.detail);
    return text;
}

} // namespace kovl
