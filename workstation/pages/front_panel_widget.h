#pragma once
// The drawn front panel of the simulated limiter: the display, the mode, every lamp and the
// warning tone, painted from the state the model gives it. The places of the lamps are public
// so that a test can look at the picture.

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>

#include <vector>

#include "simulator/front_panel.h"

namespace kovl {

class FrontPanelWidget : public QWidget {
    Q_OBJECT
  public:
    enum class Lamp {
        Channel,        // index 0..3
        ChannelWarning, // index 0..3
        Netto,
        Midi,
        Slack1,
        Slack2,
        LoadBar, // index 0..5, "20" .. "120"
        MainWinch,
        AuxiliaryWinch,
        Danger,
        Work,
        Stop,
        Relay,       // index 0..7, R0 .. R7
        WarningTone, // the speaker
    };
    struct Place {
        Lamp lamp;
        int index = 0;
        QRect rect;
        bool round = true;
        QString caption; // drawn beside the lamp; also its tool tip
    };

    explicit FrontPanelWidget(QWidget* parent = nullptr);

    void SetState(const FrontPanelLamps& lamps, const QString& display, const QString& mode,
                  bool warningTone);

    const FrontPanelLamps& lamps() const { return lamps_; }
    QString displayText() const { return display_; }
    QString modeText() const { return mode_; }
    bool warningTone() const { return warningTone_; }

    // Every lamp with its place on the panel, in widget coordinates.
    static const std::vector<Place>& Places();
    static QRect DisplayRect();
    static QRect ModeRect();
    // The colour a lamp is drawn in; the warning tone shows yellow while it sounds.
    QColor ColourOf(Lamp lamp, int index) const;
    static QColor Colour(LampColour colour);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void UpdateDescription();

    FrontPanelLamps lamps_;
    QString display_;
    QString mode_;
    bool warningTone_ = false;
};

} // namespace kovl
