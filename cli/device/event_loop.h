#pragma once
// The Qt application object that the waits of the device commands (simulate, psi-*, wifi-*) run
// on: created once per process and kept until it ends.

namespace kovl::cli {

// Creates the application object unless there is one. The plain event loop serves a socket or a
// serial port with fewer system calls than the GLib one, and a peer that drops the connection
// mid-write must not end the program (SIGPIPE is ignored).
void EnsureEventLoop();

} // namespace kovl::cli
