#pragma once
// A small round lamp: the send and receive lamps of the monitoring window.

#include <QColor>
#include <QWidget>

namespace kovl {

class TrafficLamp : public QWidget {
    Q_OBJECT

  public:
    explicit TrafficLamp(const QString& accessibleName, QWidget* parent = nullptr);

    void SetColor(const QColor& color);
    QColor color() const { return color_; }

    QSize sizeHint() const override { return {18, 18}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor color_ = Qt::black;
};

} // namespace kovl
