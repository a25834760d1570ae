#pragma once
// How many bytes the system holds for a descriptor that the Qt device has not taken in yet. A
// byte that has arrived counts as arrived whether or not an event has delivered it: clearing
// the input must see it, or a stray byte would pass for a clean line.

#include <QtGlobal>

#include <cstddef>

namespace kovl {

// 0 for an invalid descriptor or when the system cannot say.
std::size_t PendingInputInSystem(qintptr descriptor);

} // namespace kovl
