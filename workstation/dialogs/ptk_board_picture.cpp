/*
 * Draws the board in its own 540 by 320 coordinates and draws the controls that are laid over it.
 * PaintPtkBoard maps those coordinates onto the target rectangle and takes the part positions from
 * PtkBoardLayout, so the picture and the overlaid widgets agree on where things are. The switch
 * and contact widgets keep no drawing state of their own: QAbstractButton holds the checked flag
 * and paintEvent turns it into a knob position or a fill colour. The thumbnail reuses the full
 * board painting at its own size.
 */
#include "workstation/dialogs/ptk_board_picture.h"

#include <QPainter>

#include <algorithm>

namespace kovl {

namespace {

const QColor kBoard(31, 107, 58);
const QColor kBoardEdge(18, 66, 35);
const QColor kSilk(240, 240, 230);
const QColor kCopper(196, 160, 72);
const QColor kTerminal(44, 92, 160);
const QColor kContactFilled(255, 255, 0);
const QColor kContactEmpty(40, 40, 40);
const QColor kSwitchBody(200, 30, 30);
const QColor kChip(24, 24, 24);

// Leaves its font and pen set on the painter, so a caller that draws shapes afterwards has to
// choose its pen again.
void Silk(QPainter& painter, const QRect& rect, const QString& text, int pointSize,
          Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    QFont font = painter.font();
    font.setPointSize(pointSize);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(kSilk);
    painter.drawText(rect, align, text);
}

// Pins stand 14 apart along the top and bottom edges and reach 8 units outside the body. For the
// board's chip, left 200 and right 319, x runs from 210 to 308, which gives eight pins per side.
// The body is painted after them and covers their inner ends.
void PaintChip(QPainter& painter, const QRect& body) {
    painter.setPen(QPen(kCopper, 2));
    for (int x = body.left() + 10; x < body.right() - 4; x += 14) {
        painter.drawLine(x, body.top() - 8, x, body.top());
        painter.drawLine(x, body.bottom(), x, body.bottom() + 8);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(kChip);
    painter.drawRect(body);
    painter.setBrush(QColor(70, 70, 70));
    painter.drawEllipse(QRect(body.left() + 6, body.top() + 6, 8, 8));
}

void PaintFocus(QPainter& painter, const QWidget& widget) {
    if (!widget.hasFocus())
        return;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kSilk, 1, Qt::DashLine));
    // A one-unit pen draws a rectangle one pixel wider and taller than its size, so the frame is
    // shrunk to keep its right and bottom edges inside the widget.
    painter.drawRect(widget.rect().adjusted(0, 0, -1, -1));
}

} // namespace

void PaintPtkBoard(QPainter& painter, const QRect& target) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(target.topLeft());
    // The two axes scale independently, so a target of other proportions stretches the board
    // instead of leaving margins. A 180 by 107 target scales by about 0.333 and 0.334, and the
    // texts shrink along with the shapes.
    painter.scale(static_cast<double>(target.width()) / kPtkBoardSize.width(),
                  static_cast<double>(target.height()) / kPtkBoardSize.height());
    const QRect board(QPoint(0, 0), kPtkBoardSize);
    painter.setPen(QPen(kBoardEdge, 4));
    painter.setBrush(kBoard);
    // Half of the 4-unit edge pen falls outside the path; the inset of 2 keeps the whole edge
    // within the board.
    painter.drawRoundedRect(board.adjusted(2, 2, -2, -2), 14, 14);
    painter.setPen(QPen(kCopper, 3));
    painter.setBrush(kBoardEdge);
    for (const QPoint& hole : {QPoint(18, 18), QPoint(522, 18), QPoint(18, 302), QPoint(522, 302)})
        painter.drawEllipse(hole, 7, 7);

    // Traces from the sensor inputs to the converter and on to the interface.
    painter.setPen(QPen(kCopper, 2));
    painter.drawLine(136, 94, 200, 110);
    painter.drawLine(136, 194, 200, 150);
    painter.drawLine(320, 150, 448, 236);
    painter.drawLine(320, 110, 352, 96);
    PaintChip(painter, QRect(200, 92, 120, 76));

    painter.setPen(Qt::NoPen);
    painter.setBrush(kSwitchBody);
    painter.drawRoundedRect(PtkBoardLayout::switchBlock, 4, 4);
    for (const QRect& block : {PtkBoardLayout::channel1Contacts, PtkBoardLayout::channel2Contacts,
                               PtkBoardLayout::powerContacts}) {
        painter.setBrush(kTerminal);
        painter.drawRoundedRect(block.adjusted(-4, -4, 4, 4), 4, 4);
    }

    Silk(painter, QRect(30, 10, 260, 30), QStringLiteral("ПЛАТА ПТК-2"), 14);
    Silk(painter, QRect(24, 48, 200, 20), QStringLiteral("Канал №1"), 10);
    Silk(painter, QRect(24, 148, 200, 20), QStringLiteral("Канал №2"), 10);
    Silk(painter, QRect(214, 212, 80, 20), QStringLiteral("P2"), 10, Qt::AlignCenter);
    const QRect power = PtkBoardLayout::powerContacts;
    const QString pins[] = {QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("К")};
    // Integer division gives 112 / 3 = 37, so the three captions start at 392, 429 and 466, under
    // the block.
    const int pinWidth = power.width() / 3;
    for (int i = 0; i < 3; ++i)
        Silk(painter, QRect(power.left() + pinWidth * i, power.bottom() + 6, pinWidth, 20), pins[i],
             11, Qt::AlignCenter);

    // The jumper P2 itself: two pins under a cap.
    const QRect jumper = PtkBoardLayout::jumper;
    // The captions above left the silk pen active; without this reset the jumper cap and its pins
    // would get a light outline.
    painter.setPen(Qt::NoPen);
    painter.setBrush(kChip);
    painter.drawRoundedRect(jumper.adjusted(14, 6, -14, -6), 3, 3);
    painter.setBrush(kCopper);
    painter.drawEllipse(QPoint(jumper.center().x() - 12, jumper.center().y()), 5, 5);
    painter.drawEllipse(QPoint(jumper.center().x() + 12, jumper.center().y()), 5, 5);
    painter.restore();
}

PtkSwitch::PtkSwitch(const QString& caption, const QString& hint, QWidget* parent)
    : QAbstractButton(parent) {
    setText(caption);
    setCheckable(true);
    setToolTip(hint);
    setAccessibleName(hint);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

QSize PtkSwitch::sizeHint() const {
    // The size does not depend on the index, so switch 0 stands for them all.
    return PtkBoardLayout::Switch(0).size();
}

void PtkSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect slot(7, 4, width() - 14, height() - 30);
    painter.setPen(QPen(QColor(90, 10, 10), 1));
    painter.setBrush(QColor(250, 250, 250));
    painter.drawRect(slot);
    const int knobHeight = slot.height() / 2 - 2;
    // The knob fills half of the slot, less a small gap. At the 32 by 76 hint the slot spans y 4
    // to 49 and the knob is 21 high: checked it covers 6 to 26, unchecked 27 to 47. The caption
    // gets the strip below the slot.
    const int knobTop = isChecked() ? slot.top() + 2 : slot.bottom() - 1 - knobHeight;
    painter.setBrush(QColor(60, 60, 60));
    painter.drawRect(QRect(slot.left() + 2, knobTop, slot.width() - 4, knobHeight));
    Silk(painter, QRect(0, slot.bottom() + 2, width(), height() - slot.bottom() - 2), text(), 10,
         Qt::AlignCenter);
    PaintFocus(painter, *this);
}

PtkContacts::PtkContacts(int pins, const QString& hint, QWidget* parent)
    : QAbstractButton(parent), pins_(pins) {
    setCheckable(true);
    setToolTip(hint);
    setAccessibleName(hint);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

QSize PtkContacts::sizeHint() const {
    return PtkBoardLayout::channel1Contacts.size();
}

void PtkContacts::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Divides the width evenly, so pins_ must be at least 1. With three pins in a 112 by 40 block
    // the step is 37, the radius 37 / 2 - 6 = 12 and the centres lie at 18, 55 and 92.
    const int step = width() / pins_;
    const int radius = std::min(step, height()) / 2 - 6;
    painter.setPen(QPen(kSilk, 2));
    painter.setBrush(isChecked() ? kContactFilled : kContactEmpty);
    for (int i = 0; i < pins_; ++i)
        painter.drawEllipse(QPoint(step * i + step / 2, height() / 2), radius, radius);
    PaintFocus(painter, *this);
}

PtkBoardThumbnail::PtkBoardThumbnail(const QString& name, QWidget* parent)
    : QAbstractButton(parent) {
    setAccessibleName(name);
    setToolTip(name);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

QSize PtkBoardThumbnail::sizeHint() const {
    return kPtkBoardSize / 3;
}

void PtkBoardThumbnail::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The board painting restores the painter, so the focus frame below is drawn in widget pixels
    // and does not shrink with the picture.
    PaintPtkBoard(painter, rect());
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

} // namespace kovl
