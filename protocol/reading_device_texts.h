#pragma once
// What the workstation shows around a run of the reading device: status-bar texts, the title
// of the message box of a failed read, the outcome of a write-back.

namespace kovl {

inline constexpr const char* kReadingDeviceTitle = "Прибор считывания информации";
inline constexpr const char* kReadingDeviceNotFoundMessage =
    "Прибор считывания информации не обнаружен!";
inline constexpr const char* kPortOpenFailedMessage = "Не возможно открыть последовательный порт";

inline constexpr const char* kReadRunStartedStatus = "Подождите, идет загрузка данных ...";
inline constexpr const char* kReadRunDoneStatus = "Данные загружены в программу";
inline constexpr const char* kReadRunFailedStatus = "Данные не загружены в программу";

inline constexpr const char* kWriteRunStartedStatus = "Подождите, идет запись данных ...";
inline constexpr const char* kWriteRunDoneStatus = "Данные записаны на ПСИ";
inline constexpr const char* kWriteBackDoneMessage = "Данные успешно записаны в память!";
inline constexpr const char* kWriteBackFailedMessage = "Ошибка при записи кода доступа!";

} // namespace kovl
