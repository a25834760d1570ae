#pragma once
// The panel on the mode page that opens the service parts of the window for whoever
// enters the service access code. Another text does nothing: it stays in the field, masked,
// for the operator to correct.

#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;

namespace kovl {

class ServiceAccessPanel : public QWidget {
    Q_OBJECT
  public:
    // `serviceCode` gives the configured code at the moment a code is entered.
    explicit ServiceAccessPanel(std::function<QString()> serviceCode, QWidget* parent = nullptr);

  signals:
    // The right code was entered; the panel has hidden itself.
    void accessGranted();

  private:
    void Enter();

    std::function<QString()> serviceCode_;
    QLineEdit* edit_ = nullptr;
    QPushButton* enter_ = nullptr;
};

} // namespace kovl
