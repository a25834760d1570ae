#pragma once
// The options block (page 5) in the parameter editor: one buffer shown on two sheets, the
// global settings and the I/O ports on "Глобальные настройки", the port settings on the tab
// "Настройки". Each of the three "Применить" updates its part of the buffer and marks itself;
// "Записать настройки в КОВЛ", beside each "Применить", writes the buffer only after an apply.

#include <QObject>

#include <array>
#include <functional>

class QPushButton;

namespace kovl {

class EditorHost;
class GlobalSettingsForm;
class IoPortsForm;
class PortSettingsForm;

inline constexpr const char* kOptionsApplyFirstMessage =
    "Сначала нажмите на кнопку \"Применить\", а после на кнопку \"Записать настройки в КОВЛ\"!";
inline constexpr const char* kOptionsNotLoadedMessage =
    "Настройки не загружены! Повторите действие ещё раз. Если не поможет, то перезапустите "
    "прибор КОВЛ.";

class OptionsEditing : public QObject {
    Q_OBJECT

  public:
    enum Part { Global, IoPorts, Ports, kParts };

    OptionsEditing(EditorHost& host, QObject* parent = nullptr);

    // The forms, for the sheets to place.
    GlobalSettingsForm* globalForm() const { return global_; }
    IoPortsForm* ioForm() const { return io_; }
    PortSettingsForm* portForm() const { return ports_; }

    // Page 5 read into the buffer, all three forms shown from it, the marks cleared.
    // The read; `shown` once page 5 came and is shown.
    void Read(std::function<void()> shown = {});
    // Refused with kOptionsApplyFirstMessage while no part is marked; then written, and on
    // success the marks cleared and "Записать режим в КОВЛ" disabled.
    void Write();

    bool applied(Part part) const { return applied_[part]; }
    // The mechanism control group (factory mode only).
    void SetMechanismsVisible(bool visible);

  private:
    void Apply(Part part);
    void Mark(Part part, bool on);

    EditorHost& host_;
    GlobalSettingsForm* global_ = nullptr;
    IoPortsForm* io_ = nullptr;
    PortSettingsForm* ports_ = nullptr;
    std::array<bool, kParts> applied_{};
};

} // namespace kovl
