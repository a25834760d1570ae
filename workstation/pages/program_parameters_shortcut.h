#pragma once
// Alt with the left mouse button on the main window's page tabs selects the operation
// "Изменить параметры программы" while "Режимы" is the active page.

class QTabWidget;
class QWidget;

namespace kovl {

class SessionModel;

// Watches `pages`' tab bar (the filter belongs to it).
void InstallProgramParametersShortcut(QTabWidget* pages, QWidget* modesPage, SessionModel& session);

} // namespace kovl
