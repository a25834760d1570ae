#pragma once
// The text of a failure in a message box, the same in both programs.

#include <QString>

#include "model/outcome.h"

namespace kovl {

// The message and, on its own line, the detail when there is one.
QString FailureText(const Failure& failure);

} // namespace kovl
