#pragma once
// Waits that keep the program alive: the event loop runs (windows repaint, timers fire, sockets
// read) until the time has passed on the steady clock or the caller's loop is quit.

#include <QEventLoop>

#include "protocol/link.h"

namespace kovl {

// Runs `loop` for at most `limit`, or until something connected to its quit() fires. False when
// no nested event loop can run (no application object, or the application is ending): then
// nothing was waited for and the caller waits its own way.
bool RunEventLoopFor(QEventLoop& loop, Milliseconds limit);

// Lets `duration` pass, processing events meanwhile.
void PumpedDelay(Milliseconds duration);

} // namespace kovl
