/*
 * Walks a form's layouts depth first, collects the widgets that accept Tab, and links each to the
 * next. It sees only what is laid out at the time of the call, so it has to run after the form is
 * filled.
 */
#include "config/widgets/tab_order.h"

#include <QLayout>
#include <QScrollArea>
#include <QWidget>

namespace kovl {
namespace {

// Declared ahead because the two functions call each other.
void Collect(QLayout* layout, std::vector<QWidget*>& out);

void CollectWidget(QWidget* widget, std::vector<QWidget*>& out) {
    // The widget goes in before its contents, so a focusable container precedes its fields.
    if (widget->focusPolicy() & Qt::TabFocus)
        out.push_back(widget);
    // A scroll area's fields are in the form it shows, not in its own layout.
    if (auto* scroll = qobject_cast<QScrollArea*>(widget)) {
        if (scroll->widget())
            CollectWidget(scroll->widget(), out);
    } else if (QLayout* inner = widget->layout()) {
        Collect(inner, out);
    }
}

void Collect(QLayout* layout, std::vector<QWidget*>& out) {
    for (int i = 0; i < layout->count(); ++i) {
        // Spacers have neither widget nor layout and are passed over.
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* widget = item->widget())
            CollectWidget(widget, out);
        else if (QLayout* inner = item->layout())
            Collect(inner, out);
    }
}

} // namespace

std::vector<QWidget*> FocusableInLayoutOrder(QWidget* root) {
    std::vector<QWidget*> widgets;
    if (root->layout())
        Collect(root->layout(), widgets);
    return widgets;
}

void ChainTabOrder(QWidget* root) {
    const std::vector<QWidget*> widgets = FocusableInLayoutOrder(root);
    // Starts at the second widget, so a form with none or one needs no link.
    for (std::size_t i = 1; i < widgets.size(); ++i)
        QWidget::setTabOrder(widgets[i - 1], widgets[i]);
}

} // namespace kovl
