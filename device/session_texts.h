#pragma once
// What the session and its operations tell the user, worded once for every window.

#include <cstddef>
#include <string>

namespace kovl::device {

inline constexpr const char* kLinkLostMessage = "Связь с прибором потеряна";
inline constexpr const char* kLinkLostInServiceModeMessage =
    "Связь с прибором потеряна. Прибор может остаться в служебном режиме.";
inline constexpr const char* kNotConnectedMessage = "Нет связи с прибором";
// What the display board and the live fields show while no status comes.
inline constexpr const char* kNoLinkText = "Нет связи";
inline constexpr const char* kLeaveServiceModeQuestion =
    "При прошлом подключении к этому прибору связь была потеряна в служебном режиме. Прибор "
    "может оставаться в нём. Отправить прибору команду выхода из служебного режима?";

// "Подождите 7 с…": the main window's panel is locked that much longer.
std::string PanelWaitText(int secondsLeft);

// "Повтор страницы 50 (2 из 20)": the second repeat of page 50, twenty allowed.
std::string PageRepeatText(std::size_t page, std::size_t repeat, std::size_t allowedRepeats);

} // namespace kovl::device
