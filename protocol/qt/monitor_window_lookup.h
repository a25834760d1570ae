#pragma once
// Whether the test monitor's window ("Sentiv") is on the screen. Labels go to the monitor only
// while its window exists, so the lookup decides whether the client connects at all.

namespace kovl {

inline constexpr const char* kMonitorWindowTitle = "Sentiv";

// Under X11 (platform "xcb"), searches the top-level windows of the X server for one titled
// exactly "Sentiv". Elsewhere (offscreen, wayland, a build without Xlib) there is no way to see
// other programs' windows, so the answer is false.
//
// The environment variable KOVL_MONITOR_WINDOW overrides the search: "present" answers true,
// "absent" false (tests and sessions without X11 that still want the labels).
bool MonitorWindowExists();

} // namespace kovl
