#pragma once
// The tool's message boxes: a failure with the warning icon, anything else with the information
// icon, each titled with the name of the window it belongs to (never the message again).

#include <QString>

class QWidget;

namespace kovl {

void ShowWarning(QWidget* parent, const QString& windowName, const QString& text);
void ShowInformation(QWidget* parent, const QString& windowName, const QString& text);

} // namespace kovl
