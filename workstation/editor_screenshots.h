#pragma once
// Pictures of the editor pages for review: when KOVL_SCREENSHOT_EDITORS names a folder, the
// window (sized to the screen) opens the data file named by KOVL_SCREENSHOT_OPEN, if any,
// saves "Режимы", "Глобальные настройки", "Конфигурация портов Ввода-Вывода" and
// "Дополнительные настройки" there as PNG files, and quits.

namespace kovl {

class MainWindow;

// True when the pictures were asked for (they are then taken once the window is shown).
bool ScheduleEditorScreenshots(MainWindow& window);

} // namespace kovl
