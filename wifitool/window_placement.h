#pragma once
// Where the tool's large windows go on the primary screen.

class QWidget;

namespace kovl {

// Nine tenths of the available screen, centred.
void FillMostOfScreen(QWidget& window);
// Maximised; the window is also given the available screen, because not every desktop
// maximises a dialog or a borderless window.
void MaximiseOnScreen(QWidget& window);

} // namespace kovl
