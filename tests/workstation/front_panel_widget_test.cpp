// The drawn front panel: every lamp of the limiter is on the picture, in the colour its state
// asks for, and nowhere else; the display and the mode are drawn.

#include <QImage>
#include <QtTest>

#include <map>

#include "workstation/pages/front_panel_widget.h"

using namespace kovl;
using Lamp = FrontPanelWidget::Lamp;

namespace {

// Lights one lamp in the state, as the model would.
void Light(FrontPanelLamps& lamps, bool& tone, Lamp lamp, int index, LampColour colour) {
    // The index matters for the four lamp groups held in arrays (channel, channel warning, load
    // bar, relay); the single lamps ignore it. at() checks the bounds, so a place whose index lies
    // outside its group throws instead of writing past the end.
    const auto i = static_cast<std::size_t>(index);
    switch (lamp) {
    case Lamp::Channel:
        lamps.channel.at(i) = colour;
        break;
    case Lamp::ChannelWarning:
        lamps.channelWarning.at(i) = colour;
        break;
    case Lamp::Netto:
        lamps.netto = colour;
        break;
    case Lamp::Midi:
        lamps.midi = colour;
        break;
    case Lamp::Slack1:
        lamps.slack1 = colour;
        break;
    case Lamp::Slack2:
        lamps.slack2 = colour;
        break;
    case Lamp::LoadBar:
        lamps.loadBar.at(i) = colour;
        break;
    case Lamp::MainWinch:
        lamps.mainWinch = colour;
        break;
    case Lamp::AuxiliaryWinch:
        lamps.auxiliaryWinch = colour;
        break;
    case Lamp::Danger:
        lamps.danger = colour;
        break;
    case Lamp::Work:
        lamps.work = colour;
        break;
    case Lamp::Stop:
        lamps.stop = colour;
        break;
    case Lamp::Relay:
        lamps.relayOutputs.at(i) = colour;
        break;
    case Lamp::WarningTone:
        // The tone is a flag handed to SetState beside the lamps, so the colour asked for is
        // dropped here.
        tone = true;
        break;
    }
}

QColor PixelAt(const QImage& picture, const QPoint& point) {
    return picture.pixelColor(point);
}

// Both loops include their end because QRect::bottom() and right() name the last pixel inside the
// area. The match is exact, so a blended pixel at the edge of a glyph does not count, and an empty
// area gives false.
bool HasColour(const QImage& picture, const QRect& area, const QColor& colour) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (picture.pixelColor(x, y) == colour)
                return true;
    return false;
}

} // namespace

class FrontPanelWidgetTest : public QObject {
    Q_OBJECT

  private slots:
    void everyLampOfTheLimiterHasItsPlace() {
        std::map<Lamp, int> counts;
        for (const auto& place : FrontPanelWidget::Places())
            ++counts[place.lamp];
        // Comparing whole maps catches a lamp kind that is absent, unexpected or placed the wrong
        // number of times. The expected numbers add up to 32 places.
        const std::map<Lamp, int> expected = {
            {Lamp::Channel, 4}, {Lamp::ChannelWarning, 4}, {Lamp::Netto, 1},
            {Lamp::Midi, 1},    {Lamp::Slack1, 1},         {Lamp::Slack2, 1},
            {Lamp::LoadBar, 6}, {Lamp::MainWinch, 1},      {Lamp::AuxiliaryWinch, 1},
            {Lamp::Danger, 1},  {Lamp::Work, 1},           {Lamp::Stop, 1},
            {Lamp::Relay, 8},   {Lamp::WarningTone, 1},
        };
        QVERIFY(counts == expected);
        FrontPanelWidget panel;
        const auto& places = FrontPanelWidget::Places();
        // Each pair is compared once, j starting behind i. Places must not share a pixel with each
        // other or with the display, or the centre sampled in the colour test could belong to
        // something else.
        for (std::size_t i = 0; i < places.size(); ++i) {
            QVERIFY(panel.rect().contains(places[i].rect));
            QVERIFY(!places[i].rect.intersects(FrontPanelWidget::DisplayRect()));
            for (std::size_t j = i + 1; j < places.size(); ++j)
                QVERIFY(!places[i].rect.intersects(places[j].rect));
        }
        QCOMPARE(places.front().caption, QStringLiteral("20")); // the load bar from the bottom
    }

    // Lights one lamp at a time and checks all places after each repaint, so a lamp wired to a
    // neighbour's place fails twice over: its own place stays black and the other lights up. With
    // 32 places that makes 31 * 3 + 1 = 94 pictures.
    void eachLampIsDrawnInItsOwnColourOnly() {
        FrontPanelWidget panel;
        const auto& places = FrontPanelWidget::Places();
        for (const auto& lit : places) {
            for (const LampColour colour :
                 {LampColour::Lime, LampColour::Red, LampColour::Yellow}) {
                // Fresh lamps on each pass: one left lit from the pass before would spoil the
                // comparison with black.
                FrontPanelLamps lamps;
                bool tone = false;
                Light(lamps, tone, lit.lamp, lit.index, colour);
                panel.SetState(lamps, QStringLiteral("0,00"), QStringLiteral("01"), tone);
                // grab() renders the widget without showing it. The place rectangles then serve as
                // picture coordinates, which holds at a device pixel ratio of 1.
                const QImage picture = panel.grab().toImage();
                for (const auto& place : places) {
                    const bool isLit = place.lamp == lit.lamp && place.index == lit.index;
                    // Black is expected of an unlit lamp, except that the unlit tone lamp may look
                    // different, so its colour is asked of the panel. When lit, the tone is yellow
                    // whatever colour the loop has reached.
                    QColor wanted = FrontPanelWidget::Colour(LampColour::Black);
                    if (isLit)
                        wanted = place.lamp == Lamp::WarningTone
                                     ? FrontPanelWidget::Colour(LampColour::Yellow)
                                     : FrontPanelWidget::Colour(colour);
                    else if (place.lamp == Lamp::WarningTone)
                        wanted = panel.ColourOf(Lamp::WarningTone, 0);
                    QCOMPARE(PixelAt(picture, place.rect.center()), wanted);
                }
                if (lit.lamp == Lamp::WarningTone)
                    break; // the tone has one colour
            }
        }
    }

    void theDisplayAndTheModeAreDrawn() {
        FrontPanelWidget panel;
        const QColor digits(255, 42, 42);
        const QColor modeDigits(60, 255, 60);
        // The empty texts come first: they show that neither digit colour occurs in the frame or
        // background, so a later hit must come from drawn digits.
        panel.SetState({}, QString(), QString(), false);
        QImage picture = panel.grab().toImage();
        QVERIFY(!HasColour(picture, FrontPanelWidget::DisplayRect(), digits));
        QVERIFY(!HasColour(picture, FrontPanelWidget::ModeRect(), modeDigits));
        panel.SetState({}, QStringLiteral("E-31"), QStringLiteral("03"), false);
        picture = panel.grab().toImage();
        QVERIFY(HasColour(picture, FrontPanelWidget::DisplayRect(), digits));
        QVERIFY(HasColour(picture, FrontPanelWidget::ModeRect(), modeDigits));
        QCOMPARE(panel.accessibleDescription(), QStringLiteral("E-31 03"));
        // The widest display text of the limiter fits the window of the display.
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        // The text is measured with a font set up here, not one read from the panel. Taking 24
        // pixels off the window leaves a margin beside the six characters.
        font.setBold(true);
        font.setPixelSize(56);
        QVERIFY(QFontMetrics(font).horizontalAdvance(QStringLiteral("9999,9")) <
                FrontPanelWidget::DisplayRect().width() - 24);
    }
};

QTEST_MAIN(FrontPanelWidgetTest)
#include "front_panel_widget_test.moc"
