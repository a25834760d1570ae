#include "config/widgets/step_spin_box.h"

#include <algorithm>

namespace kovl {

StepSpinBox::StepSpinBox(int step, QWidget* parent) : QSpinBox(parent), step_(std::max(step, 1)) {
    setSingleStep(step_);
}

QValidator::State StepSpinBox::validate(QString& input, int& pos) const {
    const QValidator::State state = QSpinBox::validate(input, pos);
    if (state != QValidator::Acceptable)
        return state;
    // Typing goes through values between the steps ("2", "25" on the way to "250").
    return valueFromText(input) % step_ == 0 ? QValidator::Acceptable : QValidator::Intermediate;
}

void StepSpinBox::fixup(QString& input) const {
    bool ok = false;
    const int typed = locale().toInt(input.trimmed(), &ok);
    if (!ok)
        return QSpinBox::fixup(input);
    const int lowest = (minimum() + step_ - 1) / step_ * step_;
    const int highest = maximum() / step_ * step_;
    const int nearest = (typed + step_ / 2) / step_ * step_;
    input = textFromValue(std::clamp(nearest, lowest, highest));
}

} // namespace kovl
