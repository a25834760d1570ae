/*
 * Creates the controls of the editor forms with their object names and accessible names already
 * set. The new widgets have no parent; they get one when the caller puts them into the layout of a
 * form, and until then the caller owns them.
 */
#include "config/widgets/form_fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include "qtui/text_conversion.h"

namespace kovl {

QString ObjectName(std::string_view name) {
    // The length is passed along because a string_view need not end in a zero byte. Latin-1 is
    // enough for plain ASCII identifiers, but not for Cyrillic captions.
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

QLabel* CaptionFor(QWidget* field, const QString& caption, const QString& accessibleName) {
    auto* label = new QLabel(caption);
    label->setBuddy(field);
    // This replaces an accessible name given at creation, so a field that gets a caption may be
    // created with an empty one.
    field->setAccessibleName(accessibleName.isEmpty() ? caption : accessibleName);
    return label;
}

QLineEdit* NewTextField(std::string_view name, const QString& accessibleName) {
    auto* edit = new QLineEdit;
    edit->setObjectName(ObjectName(name));
    edit->setAccessibleName(accessibleName);
    return edit;
}

void FitTonnes(QLineEdit* field) {
    field->setAlignment(Qt::AlignRight);
    // Measured with the font the field has at this moment; a font set later does not change the
    // width.
    field->setFixedWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("0 000,00")) + 16);
}

QSpinBox* NewSpin(std::string_view name, SpinRange range, const QString& accessibleName) {
    auto* spin = new QSpinBox;
    spin->setObjectName(ObjectName(name));
    // A QSpinBox starts with 0 to 99 and would cut larger values. Setting the range also moves the
    // initial 0 into it, for example to 5 for a range from 5.
    spin->setRange(range.min, range.max);
    spin->setAccessibleName(accessibleName);
    return spin;
}

QComboBox* NewList(std::string_view name, std::span<const std::string_view> items,
                   const QString& accessibleName) {
    auto* list = new QComboBox;
    SetUpList(list, name, items, accessibleName);
    return list;
}

void SetUpList(QComboBox* list, std::string_view name, std::span<const std::string_view> items,
               const QString& accessibleName) {
    list->setObjectName(ObjectName(name));
    for (const std::string_view item : items)
        list->addItem(Q(item));
    list->setAccessibleName(accessibleName);
}

QCheckBox* NewCheck(std::string_view name, const QString& caption) {
    auto* check = new QCheckBox(caption);
    check->setObjectName(ObjectName(name));
    return check;
}

QGroupBox* NewGroup(std::string_view name, const QString& caption) {
    auto* group = new QGroupBox(caption);
    group->setObjectName(ObjectName(name));
    return group;
}

QPushButton* NewButton(std::string_view name, const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(ObjectName(name));
    // In a dialog, an auto-default button could be triggered by Enter pressed in another field.
    button->setAutoDefault(false);
    return button;
}

void SelectQuietly(QComboBox* list, int index) {
    // Signals are blocked until the function returns, then the former state comes back.
    const QSignalBlocker quiet(list);
    // An index past the end is treated as no selection: with 5 items, 4 is selected and 5 becomes
    // -1.
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

} // namespace kovl
