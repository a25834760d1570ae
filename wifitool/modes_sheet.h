#pragma once
// The modes sheet of the parameter editor: the tabs "Режим №1".."Режим №4" over the shared mode
// editor (the service tool's rules and threshold-only presets). Selecting a tab reads that
// mode's page from the device; "Применить" updates the page buffer and enables "Записать режим
// в КОВЛ", which writes it back.

#include <QWidget>

class QPushButton;
class QTabBar;

namespace kovl {

class EditorHost;
class ModeEditorForm;

inline constexpr const char* kModeNotLoadedMessage =
    "Режим не загружен! Повторите действие ещё раз. Если не поможет, то перезапустите прибор "
    "КОВЛ.";
inline constexpr const char* kModeNotLoadedCrcMessage =
    "Режим не загружен! Повторите действие ещё раз.";

class ModesSheet : public QWidget {
    Q_OBJECT

  public:
    explicit ModesSheet(EditorHost& host, QWidget* parent = nullptr);

    // "Режимы \r\nработы крана": the selected tab's mode read and shown.
    void Load();
    int mode() const; // 1..4
    void SelectMode(int mode);
    void Write();
    QPushButton* writeButton() const { return write_; }
    ModeEditorForm* form() const { return form_; }

  private:
    void Apply(bool shiftHeld);

    EditorHost& host_;
    QTabBar* tabs_ = nullptr;
    ModeEditorForm* form_ = nullptr;
    QPushButton* write_ = nullptr;
};

} // namespace kovl
