#pragma once
// The controls of the global settings and of the interface port settings (page 5 of the
// options block apart from the I/O assignment). Both programs have the same controls and
// split them over their pages differently, so one struct holds them all: the workstation's
// global page shows the polling interval, the service tool's port tab does.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "analysis/format.h"
#include "config/editor_program.h"
#include "model/bytes.h"
#include "model/options_block.h"

namespace kovl {

inline constexpr std::size_t kMechanismBindingCount = 5; // "Кран", "Леб 1".."Леб 4"

// Member initialisers are the controls' own initial values. Per-mechanism controls are arrays
// (index 0 = mechanism 1); kSettingsArrayControls names each element.
struct SettingsForm {
    // "Глобальные настройки"
    int Interval_Oprosa = 5; // ms
    bool CheckMehanizm = false;
    std::array<bool, kMechanismCount> bMeh{};
    std::array<std::string, kMechanismCount> vesMeh;  // tonnes, "#,##0.0"
    std::array<std::string, kMechanismCount> gruzMeh; // tonnes, "#,##0.0"
    std::array<std::string, kMechanismCount> NameMeh; // at most 8 characters are stored
    std::array<std::array<bool, kMechanismBindingCount>, kMechanismCount> MCfg{}; // MiCfgj
    bool chbCheckLebs = false;
    std::array<bool, kMechanismCount> sCheckLeb{};
    bool cbRS232 = false;
    int BoundRate = 0;       // kRs232SpeedLabels, -1 none
    int seComInterval = 100; // ms
    int rgCOMProtokol = 0;   // kRs232ProtocolLabels, -1 none
    bool cbModBus = false;
    bool cbModBusRTU = false;
    int BoundRate_RTU = 0; // kPortSpeedLabels
    int RTU_Addr = 1;

    // "Дополнительные настройки" (workstation), "Настройки" (service tool)
    int sePredvarTime = 2; // s
    int FirstFiltr = 16;
    int SecondFiltr = 64;
    bool cbCOM = false;
    int COMBoundRate = 0;  // kPortSpeedLabels
    int COMInterval = 100; // ms
    int COMAddr = 1;
    int COMProtokol = 0; // kPortProtocolLabels
    bool cbLIN = false;
    int LINBoundRate = 0;
    int LINInterval = 100;
    int LINAddr = 1;
    int LINProtokol = 0;

    bool operator==(const SettingsForm&) const = default;
};

inline constexpr std::array<std::string_view, 5> kRs232SpeedLabels = {"9600", "19200", "38400",
                                                                      "115200", "4800"};
inline constexpr std::array<std::string_view, 5> kPortSpeedLabels = {"4800", "9600", "19200",
                                                                     "38400", "115200"};

// The element names of the per-mechanism controls.
struct SettingsArrayControls {
    std::array<std::string_view, kMechanismCount> bMeh = {"bMeh1", "bMeh2", "bMeh3", "bMeh4"};
    std::array<std::string_view, kMechanismCount> vesMeh = {"vesMeh1", "vesMeh2", "vesMeh3",
                                                            "vesMeh4"};
    std::array<std::string_view, kMechanismCount> gruzMeh = {"gruzMeh1", "gruzMeh2", "gruzMeh3",
                                                             "gruzMeh4"};
    std::array<std::string_view, kMechanismCount> NameMeh = {"NameMeh1", "NameMeh2", "NameMeh3",
                                                             "NameMeh4"};
    std::array<std::string_view, kMechanismCount> sCheckLeb = {"sCheckLeb1", "sCheckLeb2",
                                                               "sCheckLeb3", "sCheckLeb4"};
    std::array<std::array<std::string_view, kMechanismBindingCount>, kMechanismCount> MCfg = {{
        {"M1Cfg1", "M1Cfg2", "M1Cfg3", "M1Cfg4", "M1Cfg5"},
        {"M2Cfg1", "M2Cfg2", "M2Cfg3", "M2Cfg4", "M2Cfg5"},
        {"M3Cfg1", "M3Cfg2", "M3Cfg3", "M3Cfg4", "M3Cfg5"},
        {"M4Cfg1", "M4Cfg2", "M4Cfg3", "M4Cfg4", "M4Cfg5"},
    }};
};
inline constexpr SettingsArrayControls kSettingsArrayControls{};
inline constexpr std::array<std::string_view, kMechanismBindingCount> kMechanismBindingLabels = {
    "Кран", "Леб 1", "Леб 2", "Леб 3", "Леб 4"};

// The spin fields with their ranges per program.
using SettingsSpinControl = SpinControl<SettingsForm>;
inline constexpr SpinRange kIntervalRange{100, 5000}; // ms, offered in steps of 100
// The transmit intervals are stored in units of 100 ms: an apply refuses a value between two
// steps instead of storing the step below it.
inline constexpr int kIntervalStepMs = 100;
inline constexpr const char* kIntervalStepMessage =
    "Интервал передачи задаётся с шагом 100 мс: 100, 200 … 5000 мс.";
inline constexpr SpinRange kAddressRange{1, 254};
inline constexpr SpinRange kByteSettingRange{1, 255};
inline constexpr std::array<SettingsSpinControl, 10> kSettingsSpinControls = {{
    // The stored field is 16 bits wide; the workstation offers less.
    {"Interval_Oprosa", &SettingsForm::Interval_Oprosa, {5, 10000}, {5, 65535}},
    {"seComInterval", &SettingsForm::seComInterval, kIntervalRange, kIntervalRange},
    {"RTU_Addr", &SettingsForm::RTU_Addr, kAddressRange, kAddressRange},
    {"sePredvarTime", &SettingsForm::sePredvarTime, kByteSettingRange, kByteSettingRange},
    {"FirstFiltr", &SettingsForm::FirstFiltr, kByteSettingRange, kByteSettingRange},
    {"SecondFiltr", &SettingsForm::SecondFiltr, kByteSettingRange, kByteSettingRange},
    {"COMInterval", &SettingsForm::COMInterval, kIntervalRange, kIntervalRange},
    {"COMAddr", &SettingsForm::COMAddr, kAddressRange, kAddressRange},
    {"LINInterval", &SettingsForm::LINInterval, kIntervalRange, kIntervalRange},
    {"LINAddr", &SettingsForm::LINAddr, kAddressRange, kAddressRange},
}};

// One interface port: where its four bytes start in page 5 (interval, protocol, address,
// switch and speed) and the controls that show them.
struct PortControls {
    std::size_t offset;
    bool SettingsForm::*on;
    int SettingsForm::*speed;
    int SettingsForm::*interval;
    int SettingsForm::*address;
    int SettingsForm::*protocol;
};
inline constexpr PortControls kComPortControls{
    options_offsets::kComPort,  &SettingsForm::cbCOM,   &SettingsForm::COMBoundRate,
    &SettingsForm::COMInterval, &SettingsForm::COMAddr, &SettingsForm::COMProtokol};
inline constexpr PortControls kLinPortControls{
    options_offsets::kLinPort,  &SettingsForm::cbLIN,   &SettingsForm::LINBoundRate,
    &SettingsForm::LINInterval, &SettingsForm::LINAddr, &SettingsForm::LINProtokol};

// The spin value limited to its range, as the spin box would hold it.
int LimitedSpin(const SettingsForm& form, int SettingsForm::*value, EditorProgram program);

// The choice beside the polling interval in the workstation ("Кабель" / "Радиоканал") sets
// the interval and is not stored.
inline constexpr std::array<std::string_view, 2> kLinkChoices = {"Кабель", "Радиоканал"};
inline constexpr std::array<int, 2> kLinkPollIntervals = {5, 100};

// A fresh form: the controls' initial values, mechanism tonnages as zero texts.
SettingsForm InitialSettingsForm(const LocaleFormat& locale);

// Fill the global settings controls (polling interval included) from page 5. A speed byte
// without a speed bit leaves the form's speed selection; a stored protocol beyond its list
// shows none; spin values beyond their range show the nearest limit.
void ShowGlobalSettings(ConstBytes page5, EditorProgram program, const LocaleFormat& locale,
                        SettingsForm& form);
// Fill the port settings controls (preliminary stop, filters, both ports; the service tool's
// tab also the polling interval).
void ShowPortSettings(ConstBytes page5, EditorProgram program, SettingsForm& form);

} // namespace kovl
