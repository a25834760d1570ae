#pragma once
// The operation boxes of the "Сервис" page: each owns one bit of the requested operations
// (page 7 offset 173, copied to 174), enables the groups it concerns and sends a test-monitor
// label when clicked.

#include <array>
#include <optional>
#include <string_view>

#include "model/bytes.h"
#include "model/service_page.h"

namespace kovl {

enum class ServiceOperation { SetClock, EditPassport, Erase, Program, Normalisation };

struct ServiceOperationBox {
    ServiceOperation operation;
    int bit;
    std::string_view control;
    std::string_view caption;
    std::string_view event; // test-monitor label of a click
};

inline constexpr std::array<ServiceOperationBox, 5> kServiceOperationBoxes = {{
    {ServiceOperation::SetClock, kRequestSetClockBit, "chbSetRTC",
     "Установить часы реального времени", "SetRTC"},
    {ServiceOperation::EditPassport, kRequestChangeIdentificationBit, "chbEditPKR",
     "Изменить идентификационную информацию", "EditPKR"},
    // Never shown: checked only when a loaded image asks for it already.
    {ServiceOperation::Erase, kRequestEraseStatisticsBit, "chbErase",
     "Удалить данные регистратора параметров", "chbErase"},
    {ServiceOperation::Program, kRequestChangeParametersBit, "chbProgram",
     "Изменить параметры программы", "chbProgram"},
    {ServiceOperation::Normalisation, kRequestChangeNormalisationBit, "chbNormir",
     "Коррекция значений нормировки", "chbNormir"},
}};

const ServiceOperationBox& BoxOf(ServiceOperation operation);

// What the five boxes show; the member names are the controls'.
struct ServiceOperationChecks {
    bool chbSetRTC = false, chbEditPKR = false, chbErase = false, chbProgram = false,
         chbNormir = false;

    bool Checked(ServiceOperation operation) const;
    void Set(ServiceOperation operation, bool checked);
    bool operator==(const ServiceOperationChecks&) const = default;
};

// Showing the page with an image loaded: each box from its bit of offset 173.
ServiceOperationChecks ShowServiceOperations(ConstBytes page7);

// A click: the bit set or cleared, 173 copied to 174; returns the label to send.
std::string_view SelectOperation(MutableBytes page7, ServiceOperation operation, bool checked);

// After a successful write: all five boxes unchecked, as if each had been clicked off.
void ClearServiceOperations(MutableBytes page7, ServiceOperationChecks& checks);

// The groups each box enables (the forms colour the fields of a disabled group with the
// button face and of an enabled one with the window colour).
struct ServiceGroupStates {
    bool clockGroup = false; // " Часы реального времени "
    bool passportGroups = false; // " Паспорт крана ", " Регистратор параметров "
    bool programControls = false; // the two panels of "Режимы", tab "Дополнительные настройки"

    bool operator==(const ServiceGroupStates&) const = default;
};
ServiceGroupStates GroupStatesOf(const ServiceOperationChecks& checks);

// Alt with the left mouse button, and nothing else held, on the page tabs: the box it checks
// for the active page ("Главная", "Режимы"), none for the others.
std::optional<ServiceOperation> AltClickOperation(std::string_view activePageCaption,
                                                  bool altAndLeftButtonOnly);

} // namespace kovl
