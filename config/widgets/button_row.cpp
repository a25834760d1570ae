/*
 * Builds button rows that end in a stretch and adds later buttons in front of it.
 */
#include "config/widgets/button_row.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "config/widgets/form_fields.h"
#include "config/widgets/tab_order.h"

namespace kovl {

QHBoxLayout* NewButtonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    for (QPushButton* button : buttons)
        row->addWidget(button);
    // AddRowButton counts on this being the last item: a row with one button has a count of 2, and
    // the new button goes in at index 1.
    row->addStretch();
    return row;
}

QPushButton* AddRowButton(QWidget* form, QHBoxLayout* row, std::string_view name,
                          const QString& caption) {
    QPushButton* button = NewButton(name, caption);
    // Before the stretch that closes the row.
    row->insertWidget(row->count() - 1, button);
    ChainTabOrder(form);
    return button;
}

} // namespace kovl
