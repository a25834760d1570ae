/*
 * Switches the whole application between its starting appearance and one of the looks in kLooks.
 * ApplyLook first makes sure the starting style and palette are remembered, then sets either those
 * or the chosen table row, from which PaletteOf builds the palette. Indexes are wrapped before
 * they reach the table, so a stored number out of range still picks a row.
 */
#include "qtui/looks.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace kovl {

namespace {

struct Look {
    const char* style;
    QColor window, base, text, button, highlight;
};

// Steel, night, sand, classic.
const Look kLooks[kLookCount] = {
    {"Fusion", QColor(0xE6, 0xEB, 0xF0), QColor(0xFF, 0xFF, 0xFF), QColor(0x1E, 0x28, 0x32),
     QColor(0xD2, 0xDC, 0xE6), QColor(0x2F, 0x6F, 0xB0)},
    {"Fusion", QColor(0x35, 0x38, 0x3D), QColor(0x24, 0x26, 0x2A), QColor(0xE8, 0xE8, 0xE8),
     QColor(0x45, 0x49, 0x50), QColor(0x3D, 0x8E, 0xD8)},
    {"Fusion", QColor(0xF0, 0xE8, 0xD8), QColor(0xFF, 0xFB, 0xF2), QColor(0x3A, 0x2E, 0x1E),
     QColor(0xE4, 0xD6, 0xBC), QColor(0xA8, 0x62, 0x20)},
    {"Windows", QColor(0xD4, 0xD0, 0xC8), QColor(0xFF, 0xFF, 0xFF), QColor(0x00, 0x00, 0x00),
     QColor(0xD4, 0xD0, 0xC8), QColor(0x0A, 0x24, 0x6A)},
};

QPalette PaletteOf(const Look& look) {
    QPalette palette;
    palette.setColor(QPalette::Window, look.window);
    palette.setColor(QPalette::WindowText, look.text);
    palette.setColor(QPalette::Base, look.base);
    palette.setColor(QPalette::AlternateBase, look.window);
    palette.setColor(QPalette::Text, look.text);
    palette.setColor(QPalette::Button, look.button);
    palette.setColor(QPalette::ButtonText, look.text);
    palette.setColor(QPalette::ToolTipBase, look.base);
    palette.setColor(QPalette::ToolTipText, look.text);
    palette.setColor(QPalette::Highlight, look.highlight);
    palette.setColor(QPalette::HighlightedText, QColor(Qt::white));
    // Disabled text is the look's own text colour at alpha 110 of 255, so it fades towards
    // whatever background the look has.
    QColor disabled = look.text;
    disabled.setAlpha(110);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabled);
    return palette;
}

// The style and palette the program started with, for "Обёртка" off.
struct Plain {
    QString style;
    QPalette palette;
};

const Plain& PlainLook() {
    // Filled once, on the first call, so that call must come before the first change of style or
    // palette; ApplyLook therefore makes it ahead of everything else.
    static const Plain plain{QApplication::style() ? QApplication::style()->name() : QString(),
                             QApplication::palette()};
    return plain;
}

} // namespace

int LookIndex(int index) {
    // The C++ remainder keeps the sign, hence the second step: -1 gives -1, then 3; 5 gives 1,
    // then 1.
    return ((index % kLookCount) + kLookCount) % kLookCount;
}

int NextLook(int index) {
    return LookIndex(LookIndex(index) + 1);
}

void ApplyLook(bool skinned, int index) {
    const Plain& plain = PlainLook();
    if (!skinned) {
        if (!plain.style.isEmpty())
            QApplication::setStyle(QStyleFactory::create(plain.style));
        QApplication::setPalette(plain.palette);
        return;
    }
    const Look& look = kLooks[LookIndex(index)];
    // The factory returns null for a style it does not know; the current style then stays and only
    // the palette changes.
    if (QStyle* style = QStyleFactory::create(QString::fromLatin1(look.style)))
        QApplication::setStyle(style);
    QApplication::setPalette(PaletteOf(look));
}

} // namespace kovl
