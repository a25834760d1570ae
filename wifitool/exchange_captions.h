#pragma once
// What a window of the tool puts in its caption after an exchange: its own caption, or, when a
// reply failed its CRC check, the text of that window with the computed and the received CRC.

#include <QString>

#include "model/outcome.h"

namespace kovl {

// The parameter editor's caption, which load tuning also shows after its page reads.
inline constexpr const char* kEditorCaption = "Изменение параметров";

// The parameter editor and the page reads of load tuning (three blanks before the CRCs).
inline constexpr const char* kDirectLinkErrorCaption =
    "Ошибка прямой связи! Перезапустите прибор КОВЛ!   ";

// `normal` unless `exchange` failed its CRC check; then kDirectLinkErrorCaption + "3A и 5C".
QString DirectLinkCaption(const Status& exchange, const QString& normal);

} // namespace kovl
