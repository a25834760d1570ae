#pragma once
// "Сводка по парку…" in the arrow menu of "Открыть": a folder is chosen, the fleet summary
// dialog fills with its recordings, and a row opened there is loaded into the main window.

#include <QString>

#include <functional>

class QAction;
class QMainWindow;
class QToolBar;

namespace kovl {

struct LocaleFormat;

// Gives `open` (on `bar`) its menu with the summary's action (also Ctrl+Shift+O); the dialog
// is made on first use and kept. `dataFolder` is where the first folder choice starts.
void InstallFleetSummary(QMainWindow* window, QToolBar* bar, QAction* open,
                         const LocaleFormat& locale, const QString& dataFolder,
                         std::function<void(const QString& path)> openRecording);

} // namespace kovl
