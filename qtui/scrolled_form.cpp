/*
 * Wraps the form; setWidget makes it the area's child, so deleting the area deletes the form.
 */
#include "qtui/scrolled_form.h"

#include <QScrollArea>

namespace kovl {

QWidget* ScrolledForm(QWidget* form) {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(form);
    return scroll;
}

} // namespace kovl
