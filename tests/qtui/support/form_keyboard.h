#pragma once
// Keyboard and screen-reader checks of a form: the fields it lays out in layout order, the
// order Tab visits them in, and the fields that have neither a caption tied to them nor an
// accessible name.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStringList>
#include <QWidget>
#include <QtTest>

#include <algorithm>
#include <vector>

namespace kovl::test {

// Read through the layouts, the way the eye reads the form; scroll areas are entered.
inline void AppendInLayoutOrder(QLayout* layout, std::vector<QWidget*>& out);

inline void AppendWidgetInLayoutOrder(QWidget* widget, std::vector<QWidget*>& out) {
    if (widget->focusPolicy() & Qt::TabFocus)
        out.push_back(widget);
    if (auto* scroll = qobject_cast<QScrollArea*>(widget)) {
        if (scroll->widget())
            AppendWidgetInLayoutOrder(scroll->widget(), out);
        return;
    }
    if (widget->layout())
        AppendInLayoutOrder(widget->layout(), out);
}

inline void AppendInLayoutOrder(QLayout* layout, std::vector<QWidget*>& out) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget())
            AppendWidgetInLayoutOrder(item->widget(), out);
        else if (item->layout())
            AppendInLayoutOrder(item->layout(), out);
    }
}

inline std::vector<QWidget*> InLayoutOrder(QWidget* root) {
    std::vector<QWidget*> widgets;
    if (root->layout())
        AppendInLayoutOrder(root->layout(), widgets);
    return widgets;
}

// The position of each widget of `widgets` in the window's focus chain, from `root` on.
inline std::vector<int> FocusChainPositions(QWidget* root, const std::vector<QWidget*>& widgets) {
    std::vector<QWidget*> chain;
    for (QWidget* w = root->nextInFocusChain(); w && w != root && chain.size() < 100000;
         w = w->nextInFocusChain())
        chain.push_back(w);
    std::vector<int> positions;
    for (QWidget* widget : widgets) {
        const auto found = std::find(chain.begin(), chain.end(), widget);
        positions.push_back(found == chain.end() ? -1 : static_cast<int>(found - chain.begin()));
    }
    return positions;
}

// The object names (or class names) of the fields under `root` that a screen reader cannot
// name: no accessible name, no caption label with the field as its buddy, no text of its own.
inline QStringList UnnamedFields(QWidget* root) {
    const QList<QLabel*> labels = root->window()->findChildren<QLabel*>();
    QStringList unnamed;
    for (QWidget* field : root->findChildren<QWidget*>()) {
        const bool isField = qobject_cast<QLineEdit*>(field) || qobject_cast<QSpinBox*>(field) ||
                             qobject_cast<QComboBox*>(field) ||
                             qobject_cast<QAbstractButton*>(field);
        // The spin boxes' own line edits are parts of their spin box.
        if (!isField || qobject_cast<QAbstractSpinBox*>(field->parentWidget()))
            continue;
        const bool hasBuddy = std::any_of(labels.begin(), labels.end(), [field](QLabel* label) {
            return label->buddy() == field && !label->text().trimmed().isEmpty();
        });
        const auto* button = qobject_cast<QAbstractButton*>(field);
        const bool hasText = button && !button->text().trimmed().isEmpty();
        if (field->accessibleName().trimmed().isEmpty() && !hasBuddy && !hasText)
            unnamed << (field->objectName().isEmpty()
                            ? QString::fromLatin1(field->metaObject()->className())
                            : field->objectName());
    }
    return unnamed;
}

// Tab pressed from the first reachable field on: the widgets that get the focus, in order,
// until the focus leaves `root` or comes back to the first one.
inline std::vector<QWidget*> TabWalk(QWidget* root, int maxSteps = 400) {
    std::vector<QWidget*> visited;
    std::vector<QWidget*> candidates = InLayoutOrder(root);
    const auto first = std::find_if(candidates.begin(), candidates.end(), [root](QWidget* w) {
        return w->isEnabled() && w->isVisibleTo(root->window());
    });
    if (first == candidates.end())
        return visited;
    (*first)->setFocus(Qt::TabFocusReason);
    QWidget* start = QApplication::focusWidget();
    if (!start)
        return visited;
    visited.push_back(start);
    for (int step = 0; step < maxSteps; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (!now || now == start || !root->isAncestorOf(now))
            break;
        visited.push_back(now);
    }
    return visited;
}

} // namespace kovl::test
