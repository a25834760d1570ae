#pragma once
// Tab order in layout order: the fields a form lays out, read through its layouts from the
// first item to the last, chained so that Tab visits them in that order whatever order they
// were created in (owners add widgets of their own to a form after it was built).

#include <vector>

class QWidget;

namespace kovl {

// The widgets that take focus by Tab, in the order of `root`'s layouts (nested layouts, the
// layouts of child panels and groups and the forms inside scroll areas included).
std::vector<QWidget*> FocusableInLayoutOrder(QWidget* root);

// Chains `root`'s focusable widgets in that order.
void ChainTabOrder(QWidget* root);

} // namespace kovl
