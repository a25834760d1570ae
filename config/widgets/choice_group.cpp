/*
 * Maps radio buttons to item indexes by giving each button its index as its id in an exclusive
 * button group. The group then answers the selection and reports clicks in terms of those indexes.
 */
#include "config/widgets/choice_group.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QRadioButton>

#include "config/widgets/form_fields.h"
#include "qtui/text_conversion.h"

namespace kovl {

ChoiceGroup::ChoiceGroup(std::string_view name, const QString& caption,
                         std::span<const std::string_view> items, const QString& accessibleName,
                         bool horizontal, QWidget* parent)
    : QGroupBox(caption, parent) {
    setObjectName(ObjectName(name));
    setAccessibleName(accessibleName);
    buttons_ = new QButtonGroup(this);
    // The casts give both branches one type, which the conditional operator needs.
    QBoxLayout* layout = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(this))
                                    : static_cast<QBoxLayout*>(new QVBoxLayout(this));
    layout->setContentsMargins(6, caption.isEmpty() ? 2 : 6, 6, 2);
    int id = 0;
    for (const std::string_view item : items) {
        auto* radio = new QRadioButton(Q(item));
        radio->setAccessibleDescription(accessibleName);
        buttons_->addButton(radio, id++);
        layout->addWidget(radio);
    }
    if (horizontal)
        layout->addStretch();
    // idClicked follows clicks and not setChecked, which keeps SetSelection silent.
    connect(buttons_, &QButtonGroup::idClicked, this, &ChoiceGroup::chosen);
}

int ChoiceGroup::selection() const {
    // The group returns -1 when no button is checked.
    return buttons_->checkedId();
}

void ChoiceGroup::SetSelection(int index) {
    // An index without a button, such as -1 or one past the last item, gives null and clears the
    // selection below.
    if (QAbstractButton* button = buttons_->button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group cannot uncheck its last button by itself.
    buttons_->setExclusive(false);
    for (QAbstractButton* button : buttons_->buttons())
        button->setChecked(false);
    buttons_->setExclusive(true);
}

} // namespace kovl
