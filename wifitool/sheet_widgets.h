#pragma once
// Small pieces the sheets of the Wi-Fi tool's windows share.

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace kovl {

// A field that shows a text from the device or a computed value: read-only, plain text.
QLineEdit* ShownField(const char* objectName, const QString& accessibleName);
// A label that never interprets its text as markup.
QLabel* PlainLabel(const QString& text, const char* objectName = nullptr);
// No button of `dialog` answers Enter typed into a field: an Enter must never read a block
// again over the edits, nor write one.
void NoDefaultButtons(QWidget* dialog);

} // namespace kovl
