#pragma once
// Pictures of the running program for the README, the help and for looking at every page
// (scripts/screenshot.sh): when KOVL_SCREENSHOT_DIR names a folder, the window saves, once the
// start-up is done, every page and sub-page there, the period page after a whole-range
// "Показать данные", the operation viewer of the newest cycle on its three page widths, the
// identification and installer dialogs and a few of Qt's own dialogs (to see them translated).
// The program then quits. Without the variable nothing happens.

namespace kovl {

class MainWindow;

void ScheduleScreenshots(MainWindow& window);

} // namespace kovl
