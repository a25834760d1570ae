/*
 * Keeps the modifiers of an input event while the QPushButton handler runs, because that handler
 * emits clicked from inside and Clicked then has no event to ask. Each override stores them before
 * calling the base class.
 */
#include "config/widgets/apply_button.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "config/widgets/form_fields.h"

namespace kovl {

ApplyButton::ApplyButton(std::string_view name, const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {
    setObjectName(ObjectName(name));
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &ApplyButton::Clicked);
}

void ApplyButton::mousePressEvent(QMouseEvent* event) {
    clicking_ = event->modifiers();
    QPushButton::mousePressEvent(event);
}

void ApplyButton::mouseReleaseEvent(QMouseEvent* event) {
    clicking_ = event->modifiers();
    QPushButton::mouseReleaseEvent(event);
    // Cleared once the base handler has returned, so that a later click() does not report the
    // Shift of an old event.
    clicking_.reset();
}

void ApplyButton::keyPressEvent(QKeyEvent* event) {
    clicking_ = event->modifiers();
    QPushButton::keyPressEvent(event);
    clicking_.reset();
}

void ApplyButton::keyReleaseEvent(QKeyEvent* event) {
    clicking_ = event->modifiers();
    QPushButton::keyReleaseEvent(event);
    clicking_.reset();
}

void ApplyButton::Clicked() {
    // A click() from code has no input event, so the current keyboard state decides.
    const Qt::KeyboardModifiers modifiers =
        clicking_ ? *clicking_ : QGuiApplication::keyboardModifiers();
    emit applyClicked(modifiers.testFlag(Qt::ShiftModifier));
}

} // namespace kovl
