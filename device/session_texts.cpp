/*
 * Puts numbers into the wording the user reads by plain concatenation; the values go in unchecked,
 * so zero or a repeat above the allowed count is printed too.
 */
#include "device/session_texts.h"

namespace kovl::device {

std::string PanelWaitText(int secondsLeft) {
    std::string text = "Подождите ";
    text += std::to_string(secondsLeft);
    text += " с…";
    return text;
}

std::string PageRepeatText(std::size_t page, std::size_t repeat, std::size_t allowedRepeats) {
    std::string text = "Повтор страницы ";
    text += std::to_string(page);
    text += " (";
    text += std::to_string(repeat);
    text += " из ";
    text += std::to_string(allowedRepeats);
    text += ")";
    return text;
}

} // namespace kovl::device
