#pragma once
// What a window of the tool puts in its caption after an exchange: its own caption, or, when a
// reply failed its CRC check, the text of that window with the computed and the received CRC.

#include <QString>

#include "device/captions.h"
#include "model/outcome.h"

namespace kovl {

using device::kDirectLinkErrorCaption;
using device::kEditorCaption;

// `normal` unless `exchange` failed its CRC check; then kDirectLinkErrorCaption + "3A и 5C".
QString DirectLinkCaption(const Status& exchange, const QString& normal);

} // namespace kovl
