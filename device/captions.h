#pragma once
// The captions and messages of the windows that read blocks from the device, worded once for
// the operations that decide them and the windows that show them.

#include <string>

#include "model/outcome.h"

namespace kovl::device {

// The parameter editor's caption, which load tuning also shows after its page reads.
inline constexpr const char* kEditorCaption = "Изменение параметров";
// The parameter editor and the page reads of load tuning (three blanks before the CRCs).
inline constexpr const char* kDirectLinkErrorCaption =
    "Ошибка прямой связи! Перезапустите прибор КОВЛ!   ";
inline constexpr const char* kNormalisationsNotLoadedMessage =
    "Нормировки не загружены! Повторите действие ещё раз. Если не поможет, то перезапустите "
    "прибор КОВЛ.";

// kDirectLinkErrorCaption + "3A и 5C" for a CRC mismatch; `normal` for anything else.
std::string DirectLinkCaptionText(const Failure& failure, const std::string& normal);

} // namespace kovl::device
