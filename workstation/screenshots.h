#pragma once
// Pictures of the window for the README (scripts/screenshot.sh): when KOVL_SCREENSHOT is set
// the window saves itself there once shown; KOVL_SCREENSHOT_STATISTICS and
// KOVL_SCREENSHOT_VIEWER add the statistics page and the operation viewer of the newest cycle,
// KOVL_SCREENSHOT_SIMULATOR the simulator page (in a window of KOVL_SCREENSHOT_SIMULATOR_SIZE,
// such as "1366x768", when given).
// The program then quits.

namespace kovl {

class TfMain;

void ScheduleScreenshots(TfMain& window);

} // namespace kovl
