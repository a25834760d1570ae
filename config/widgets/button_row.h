#pragma once
// The row of buttons under an editor form: the form's own buttons first, the owner's added
// after them, the rest of the row left empty.

#include <QString>

#include <initializer_list>
#include <string_view>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace kovl {

QHBoxLayout* NewButtonRow(std::initializer_list<QPushButton*> buttons);

// A button of the owner's at the end of `row` (a row of NewButtonRow); `form`'s tab order is
// chained again so that Tab reaches it after the buttons before it.
QPushButton* AddRowButton(QWidget* form, QHBoxLayout* row, std::string_view name,
                          const QString& caption);

} // namespace kovl
