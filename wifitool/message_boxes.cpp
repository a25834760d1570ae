#include "wifitool/message_boxes.h"

#include "qtui/prompt.h"

namespace kovl {

void ShowWarning(QWidget* parent, const QString& windowName, const QString& text) {
    CurrentPrompt().ShowTitledMessage(parent, windowName, text, Prompt::Icon::Warning);
}

void ShowInformation(QWidget* parent, const QString& windowName, const QString& text) {
    CurrentPrompt().ShowTitledMessage(parent, windowName, text, Prompt::Icon::Information);
}

} // namespace kovl
