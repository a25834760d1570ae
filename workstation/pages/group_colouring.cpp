/*
 * Enables or disables a group and gives its line edits and spin boxes a matching background.
 */
#include "workstation/pages/group_colouring.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace kovl {
namespace {

void Colour(QWidget* field, bool enabled) {
    // Taken from the application, because the field's own palette may already carry the colour of
    // an earlier call.
    const QPalette standard = QApplication::palette(field);
    const QColor colour =
        standard.color(QPalette::Active, enabled ? QPalette::Base : QPalette::Button);
    QPalette palette = field->palette();
    // Base is set for all three states; otherwise a disabled or inactive field would fall back to
    // another background.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, colour);
    field->setPalette(palette);
}

} // namespace

void EnableColoured(QWidget* group, bool enabled) {
    group->setEnabled(enabled);
    for (QLineEdit* field : group->findChildren<QLineEdit*>()) {
        // The line edit inside a picker is coloured with its picker.
        if (!qobject_cast<QAbstractSpinBox*>(field->parentWidget()))
            Colour(field, enabled);
    }
    for (QAbstractSpinBox* picker : group->findChildren<QAbstractSpinBox*>())
        Colour(picker, enabled);
}

} // namespace kovl
