#pragma once
// The options sheet of the parameter editor: "Глобальные настройки" and, in factory mode, the
// tab "Конфигурация портов Ввода-Вывода", over the page 5 buffer, with "Записать настройки в
// КОВЛ".

#include <QWidget>

class QTabWidget;

namespace kovl {

class OptionsEditing;

class OptionsSheet : public QWidget {
    Q_OBJECT

  public:
    OptionsSheet(OptionsEditing& options, bool factoryMode, QWidget* parent = nullptr);
    QTabWidget* tabs() const { return tabs_; }

  private:
    QTabWidget* tabs_ = nullptr;
};

} // namespace kovl
