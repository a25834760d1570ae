#pragma once
// The picture of a PTK-2 sensor transmitter board and the parts of it the operator sets: the
// address and mode switches and the contact blocks. The board dialog lays the parts over the
// picture at the places given here; the sensor setup dialog shows the picture small.

#include <QAbstractButton>
#include <QRect>
#include <QSize>

class QPainter;

namespace kovl {

// The picture's own coordinates; the board dialog shows it at this size.
inline constexpr QSize kPtkBoardSize(540, 320);

// Places of the parts on the board.
struct PtkBoardLayout {
    static constexpr QRect channel1Contacts{24, 74, 112, 40};  // Shape2
    static constexpr QRect channel2Contacts{24, 174, 112, 40}; // Shape1
    static constexpr QRect powerContacts{392, 236, 112, 40};   // Shape4
    static constexpr QRect jumper{214, 236, 80, 40};           // Shape3, P2
    static constexpr QRect switchBlock{352, 52, 172, 88};
    static QRect Switch(int index) { return {362 + 40 * index, 58, 32, 76}; } // A0, A1, N, M
};

// The board with its silk-screen texts, scaled into `target`.
void PaintPtkBoard(QPainter& painter, const QRect& target);

// One switch of the board: knob up is on. Space toggles it, as a click does.
class PtkSwitch : public QAbstractButton {
    Q_OBJECT
  public:
    PtkSwitch(const QString& caption, const QString& hint, QWidget* parent);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// A contact block of `pins` contacts, drawn filled (checked) or empty.
class PtkContacts : public QAbstractButton {
    Q_OBJECT
  public:
    PtkContacts(int pins, const QString& hint, QWidget* parent);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int pins_;
};

// The small picture of a board that opens it; a click or Space opens.
class PtkBoardThumbnail : public QAbstractButton {
    Q_OBJECT
  public:
    PtkBoardThumbnail(const QString& name, QWidget* parent);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kovl
