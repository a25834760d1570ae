/*
 * Sizes and positions a window from the primary screen's available area; without a screen no
 * geometry is set.
 */
#include "wifitool/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kovl {

void FillMostOfScreen(QWidget& window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        window.resize(available.width() * 9 / 10, available.height() * 9 / 10);
        // Subtracting the window's own centre gives its top left corner: 1920x1040 at the origin
        // gives 1728x936 at (96, 52).
        window.move(available.center() - window.rect().center());
    }
}

void MaximiseOnScreen(QWidget& window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
}

} // namespace kovl
