#pragma once
// A form inside a scroll area, so a small screen still reaches every field.

class QWidget;

namespace kovl {

// The area takes no focus: Tab goes from the page straight to the form's first field.
QWidget* ScrolledForm(QWidget* form);

} // namespace kovl
