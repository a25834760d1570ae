#pragma once
// A spin field that holds only whole steps: the arrows move by one step, and a typed value
// between two steps is taken as the nearer one (the upper on a tie) when the field is left, so
// the field never shows a value its setting cannot store.

#include <QSpinBox>

namespace kovl {

class StepSpinBox : public QSpinBox {
    Q_OBJECT
  public:
    explicit StepSpinBox(int step, QWidget* parent = nullptr);

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

  private:
    int step_;
};

} // namespace kovl
