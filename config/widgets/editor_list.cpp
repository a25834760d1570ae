/*
 * Adds two signals to a combo box by emitting them ahead of, or in place of, the base class
 * handling.
 */
#include "config/widgets/editor_list.h"

#include <QKeyEvent>

#include "config/widgets/form_fields.h"

namespace kovl {

EditorList::EditorList(std::string_view name, std::span<const std::string_view> items,
                       const QString& accessibleName, QWidget* parent)
    : QComboBox(parent) {
    SetUpList(this, name, items, accessibleName);
}

void EditorList::showPopup() {
    // Emitted first so that a directly connected slot can change the selection before the list is
    // shown.
    emit aboutToOpen();
    QComboBox::showPopup();
}

void EditorList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        emit clearRequested(event->modifiers().testFlag(Qt::ShiftModifier));
        // The key ends here, and QComboBox never sees it.
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

} // namespace kovl
