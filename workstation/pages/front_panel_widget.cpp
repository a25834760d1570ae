/*
 * Draws an instrument panel of fixed size from a stored state. SetState keeps the lamp colours,
 * the two texts and the tone flag and asks for a repaint. Painting and the tool tips both walk the
 * one table from Places(), so a lamp's drawn place and its tool tip area cannot drift apart.
 * ColourOf joins a table entry to the stored state by lamp kind and index, and is what paintEvent
 * fills each shape with.
 */
#include "workstation/pages/front_panel_widget.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPolygon>
#include <QToolTip>

#include <algorithm>

namespace kovl {

namespace {

// The coordinates below are absolute pixels within this size. The widget is fixed to it, so
// nothing is scaled, and a change here means checking each place by hand.
constexpr QSize kPanelSize(600, 400);
constexpr int kLamp = 22;
constexpr int kRelayLamp = 20;
constexpr QSize kBarLamp(40, 20);
constexpr int kCaptionGap = 6;
// Shared by the channel lamps and the relays, both starting at x = 150, so R0 to R3 stand under
// channels 1 to 4 at x = 150, 202, 254 and 306.
constexpr int kColumnStep = 52;

const QColor kBody(58, 63, 68);
const QColor kBezel(34, 37, 40);
const QColor kCaption(225, 228, 232);
const QColor kDisplayBack(12, 8, 8);
const QColor kDisplayDigits(255, 42, 42);
const QColor kModeDigits(60, 255, 60);
const QColor kToneOff(20, 20, 20);

// These lamps stand in rows 52 pixels apart, which leaves about 30 pixels between neighbours, so
// their captions go underneath. The other captions are drawn to the right of the lamp.
bool CaptionBelow(FrontPanelWidget::Lamp lamp) {
    return lamp == FrontPanelWidget::Lamp::Channel || lamp == FrontPanelWidget::Lamp::Relay;
}

std::vector<FrontPanelWidget::Place> BuildPlaces() {
    using Lamp = FrontPanelWidget::Lamp;
    std::vector<FrontPanelWidget::Place> places;
    auto add = [&places](Lamp lamp, int index, QRect rect, bool round, const QString& caption) {
        places.push_back({lamp, index, rect, round, caption});
    };
    // The bar grows upwards: index 0 sits lowest at y = 330 and index 5 highest at 330 - 36 * 5 =
    // 150.
    for (int i = 0; i < 6; ++i)
        add(Lamp::LoadBar, i, QRect(QPoint(28, 330 - 36 * i), kBarLamp), false,
            QString::number(kLoadBarCaptions[static_cast<std::size_t>(i)]));
    for (int k = 0; k < 4; ++k) {
        const int x = 150 + kColumnStep * k;
        // An empty caption means that neither a text nor a tool tip is shown; the numbered channel
        // lamp 40 pixels below identifies the column.
        add(Lamp::ChannelWarning, k, QRect(x, 150, kLamp, kLamp), true, QString());
        add(Lamp::Channel, k, QRect(x, 190, kLamp, kLamp), true, QString::number(k + 1));
    }
    add(Lamp::Netto, 0, QRect(150, 246, kLamp, kLamp), true, QStringLiteral("Нетто"));
    add(Lamp::Midi, 0, QRect(150, 280, kLamp, kLamp), true, QStringLiteral("Миди"));
    add(Lamp::Slack1, 0, QRect(260, 246, kLamp, kLamp), true, QStringLiteral("Слабина 1"));
    add(Lamp::Slack2, 0, QRect(260, 280, kLamp, kLamp), true, QStringLiteral("Слабина 2"));
    add(Lamp::MainWinch, 0, QRect(400, 150, kLamp, kLamp), true, QStringLiteral("Гл. лебёдка"));
    add(Lamp::AuxiliaryWinch, 0, QRect(400, 190, kLamp, kLamp), true,
        QStringLiteral("Всп. лебёдка"));
    add(Lamp::Work, 0, QRect(400, 246, kLamp, kLamp), true, QStringLiteral("Работа"));
    add(Lamp::Stop, 0, QRect(400, 280, kLamp, kLamp), true, QStringLiteral("Стоп"));
    add(Lamp::Danger, 0, QRect(470, 34, kLamp, kLamp), true, QStringLiteral("Опасность"));
    add(Lamp::WarningTone, 0, QRect(470, 72, kLamp, kLamp), false, QStringLiteral("Звук"));
    // The last relay starts at x = 150 + 52 * 7 = 514 and ends before 534, inside the 600-pixel
    // panel.
    for (int bit = 0; bit < 8; ++bit)
        add(Lamp::Relay, bit, QRect(150 + kColumnStep * bit, 340, kRelayLamp, kRelayLamp), true,
            QStringLiteral("R%1").arg(bit));
    return places;
}

// An index outside the array gives Black instead of reading past its end. The sign is tested
// before the cast, because a negative index would turn into a huge unsigned value.
template <std::size_t N> LampColour At(const std::array<LampColour, N>& lamps, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < N
               ? lamps[static_cast<std::size_t>(index)]
               : LampColour::Black;
}

// A loudspeaker: the magnet and the cone, filled with the tone's colour.
void PaintSpeaker(QPainter& painter, const QRect& r, const QColor& fill) {
    const int x = r.x();
    const int y = r.y();
    QPolygon cone;
    // The narrow side, y + 6 to y + 16, meets the magnet's right edge. The horizontal offsets are
    // fixed for a 22-pixel lamp; only the wide side follows the height of the rectangle. The
    // outline uses the pen the caller has set.
    cone << QPoint(x + 8, y + 6) << QPoint(x + 19, y) << QPoint(x + 19, y + r.height())
         << QPoint(x + 8, y + 16);
    painter.setBrush(fill);
    painter.drawRect(QRect(x + 1, y + 6, 7, 10));
    painter.drawPolygon(cone);
}

} // namespace

FrontPanelWidget::FrontPanelWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrontPanel"));
    setAccessibleName(QStringLiteral("Панель прибора"));
    setFixedSize(kPanelSize);
    setFocusPolicy(Qt::NoFocus);
    // Shown until the first SetState. The description is set here too, because SetState returns
    // early when the state it receives equals these starting values.
    display_ = QStringLiteral("0,00");
    mode_ = QStringLiteral("01");
    UpdateDescription();
}

// The table is built on the first call and then kept, so the returned reference stays valid for
// callers.
const std::vector<FrontPanelWidget::Place>& FrontPanelWidget::Places() {
    static const std::vector<Place> places = BuildPlaces();
    return places;
}

QRect FrontPanelWidget::DisplayRect() {
    return {24, 20, 300, 84};
}

QRect FrontPanelWidget::ModeRect() {
    return {340, 20, 96, 84};
}

QSize FrontPanelWidget::sizeHint() const {
    return kPanelSize;
}

void FrontPanelWidget::SetState(const FrontPanelLamps& lamps, const QString& display,
                                const QString& mode, bool warningTone) {
    // An unchanged state costs no repaint. A new state member has to be compared here as well, or
    // a change in it alone would never be drawn.
    if (lamps == lamps_ && display == display_ && mode == mode_ && warningTone == warningTone_)
        return;
    lamps_ = lamps;
    display_ = display;
    mode_ = mode;
    warningTone_ = warningTone;
    UpdateDescription();
    // Only schedules the painting; several changes before control returns to the event loop end in
    // one paintEvent.
    update();
}

void FrontPanelWidget::UpdateDescription() {
    // The digits are painted and not held by child widgets, so assistive tools can read them only
    // from here, at the start as "0,00 01".
    setAccessibleDescription(display_ + QLatin1Char(' ') + mode_);
}

QColor FrontPanelWidget::Colour(LampColour colour) {
    switch (colour) {
    case LampColour::Lime:
        return {0, 255, 0};
    case LampColour::Red:
        return {255, 0, 0};
    case LampColour::Yellow:
        return {255, 255, 0};
    case LampColour::Black:
        break;
    }
    return {0, 0, 0};
}

// The index counts only for the lamps kept in arrays; the single lamps ignore it.
QColor FrontPanelWidget::ColourOf(Lamp lamp, int index) const {
    switch (lamp) {
    case Lamp::Channel:
        return Colour(At(lamps_.channel, index));
    case Lamp::ChannelWarning:
        return Colour(At(lamps_.channelWarning, index));
    case Lamp::Netto:
        return Colour(lamps_.netto);
    case Lamp::Midi:
        return Colour(lamps_.midi);
    case Lamp::Slack1:
        return Colour(lamps_.slack1);
    case Lamp::Slack2:
        return Colour(lamps_.slack2);
    case Lamp::LoadBar:
        return Colour(At(lamps_.loadBar, index));
    case Lamp::MainWinch:
        return Colour(lamps_.mainWinch);
    case Lamp::AuxiliaryWinch:
        return Colour(lamps_.auxiliaryWinch);
    case Lamp::Danger:
        return Colour(lamps_.danger);
    case Lamp::Work:
        return Colour(lamps_.work);
    case Lamp::Stop:
        return Colour(lamps_.stop);
    case Lamp::Relay:
        return Colour(At(lamps_.relayOutputs, index));
    case Lamp::WarningTone:
        // The tone is a flag and not a LampColour, and its silent state is a dark grey, not the
        // black of an unlit lamp.
        return warningTone_ ? Colour(LampColour::Yellow) : kToneOff;
    }
    return Colour(LampColour::Black);
}

void FrontPanelWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kBezel, 3));
    painter.setBrush(kBody);
    // The 3-pixel pen is centred on the outline, so the inset of 2 keeps the whole border inside
    // the widget.
    painter.drawRoundedRect(rect().adjusted(2, 2, -2, -2), 12, 12);

    QFont digits(QStringLiteral("DejaVu Sans Mono"));
    digits.setBold(true);
    // Sized in pixels, because the display rectangles are fixed in pixels too.
    digits.setPixelSize(56);
    painter.setFont(digits);
    painter.setPen(QPen(kBezel, 2));
    painter.setBrush(kDisplayBack);
    painter.drawRoundedRect(DisplayRect(), 6, 6);
    painter.drawRoundedRect(ModeRect(), 6, 6);
    painter.setPen(kDisplayDigits);
    painter.drawText(DisplayRect().adjusted(10, 0, -14, 0), Qt::AlignRight | Qt::AlignVCenter,
                     display_);
    painter.setPen(kModeDigits);
    painter.drawText(ModeRect(), Qt::AlignCenter, mode_);

    QFont captions = font();
    captions.setPointSize(9);
    painter.setFont(captions);
    const QFontMetrics metrics(captions);
    painter.setPen(kCaption);
    painter.drawText(
        QRect(ModeRect().left(), ModeRect().bottom() + 4, ModeRect().width(), metrics.height()),
        Qt::AlignCenter, QStringLiteral("Режим"));

    for (const Place& place : Places()) {
        const QColor fill = ColourOf(place.lamp, place.index);
        // Set anew for each lamp, since drawing the previous caption left the caption pen in the
        // painter.
        painter.setPen(QPen(kBezel, 2));
        if (place.lamp == Lamp::WarningTone) {
            PaintSpeaker(painter, place.rect, fill);
        } else {
            painter.setBrush(fill);
            if (place.round)
                painter.drawEllipse(place.rect);
            else
                painter.drawRoundedRect(place.rect, 3, 3);
        }
        if (place.caption.isEmpty())
            continue;
        painter.setPen(kCaption);
        const int width = metrics.horizontalAdvance(place.caption);
        if (CaptionBelow(place.lamp)) {
            // Centred under the lamp with 2 spare pixels each side. For channel 1 the centre is x
            // = 160 and the bottom 211, so a caption 8 pixels wide gets a box from x = 154, 12
            // wide, with its top at 214.
            const QRect below(place.rect.center().x() - width / 2 - 2, place.rect.bottom() + 3,
                              width + 4, metrics.height());
            painter.drawText(below, Qt::AlignCenter, place.caption);
        } else {
            const QRect beside(place.rect.right() + kCaptionGap, place.rect.top(), width + 4,
                               place.rect.height());
            painter.drawText(beside, Qt::AlignLeft | Qt::AlignVCenter, place.caption);
        }
    }
}

bool FrontPanelWidget::event(QEvent* event) {
    // The lamps are not widgets of their own, so the tip is looked up by position. The test uses
    // the bounding rectangle, so the corners around a round lamp count as well.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const auto& places = Places();
        const auto hit = std::find_if(places.begin(), places.end(), [help](const Place& place) {
            return place.rect.contains(help->pos()) && !place.caption.isEmpty();
        });
        if (hit != places.end())
            QToolTip::showText(help->globalPos(), hit->caption, this);
        else
            QToolTip::hideText();
        // The event counts as handled even when no lamp was hit, and the base class does not
        // process it again.
        return true;
    }
    return QWidget::event(event);
}

} // namespace kovl
