#pragma once
// Widgets found by their object names; a missing one ends the test run with its name.

#include <QObject>
#include <QRadioButton>
#include <QString>

namespace kovl::test {

template <class T> T* Find(const QObject* parent, const char* name) {
    T* child = parent->findChild<T*>(QString::fromLatin1(name));
    if (!child)
        qFatal("missing widget %s", name);
    return child;
}

// The radio item with `text` inside the group named `group`.
inline QRadioButton* Radio(const QObject* parent, const char* group, const QString& text) {
    for (QRadioButton* radio : Find<QObject>(parent, group)->findChildren<QRadioButton*>())
        if (radio->text() == text)
            return radio;
    return nullptr;
}

} // namespace kovl::test
