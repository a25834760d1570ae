/*
 * Builds the plain-text labels and read-only fields of the dialogs, and keeps Enter from pressing
 * a dialog's buttons.
 */
#include "wifitool/sheet_widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "config/widgets/form_fields.h"

namespace kovl {

QLineEdit* ShownField(const char* objectName, const QString& accessibleName) {
    QLineEdit* field = NewTextField(objectName, accessibleName);
    field->setReadOnly(true);
    return field;
}

QLabel* PlainLabel(const QString& text, const char* objectName) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    if (objectName)
        label->setObjectName(QString::fromLatin1(objectName));
    return label;
}

void NoDefaultButtons(QWidget* dialog) {
    // The search covers nested children but only those present now, so call this after the last
    // button is added.
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

} // namespace kovl
