#pragma once
// Alt with the left mouse button, and nothing else held, on the main window's page tabs checks
// the service operation of the page active before the click: "Изменить идентификационную
// информацию" on "Главная", "Изменить параметры программы" on "Режимы".

#include <functional>

#include "config/service_operations.h"

class QTabWidget;

namespace kovl {

// Watches `pages`' tab bar (the filter belongs to it); `check` checks the operation's box.
void InstallOperationShortcuts(QTabWidget* pages, std::function<void(ServiceOperation)> check);

} // namespace kovl
