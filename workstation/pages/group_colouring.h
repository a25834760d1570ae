#pragma once
// Groups that a service operation opens for editing: enabled with it, and their entry fields
// and pickers drawn in the window colour while enabled and in the button face while not, so
// the operator sees at a glance what the chosen operations let him change.

class QWidget;

namespace kovl {

void EnableColoured(QWidget* group, bool enabled);

} // namespace kovl
