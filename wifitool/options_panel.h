#pragma once
// "Настройки программы": the panel that fills the main window while it is open. It holds the
// fields; the main window decides what a change does.

#include <QString>
#include <QWidget>

#include "wifitool/wifi_settings.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace kovl {

class OptionsPanel : public QWidget {
    Q_OBJECT

  public:
    explicit OptionsPanel(QWidget* parent = nullptr);

    void Load(const WifiSettings& settings);
    // The fields' values into `settings`; position, look and access code are not the panel's.
    void Store(WifiSettings& settings) const;

    // Trimmed.
    QString adjusterName() const;
    void setAdjusterName(const QString& name);
    // As typed.
    QString address() const;
    void setAddress(const QString& address, int port);
    int port() const;
    int pollInterval() const;
    int pageRepeats() const;
    bool confirmWrites() const;
    bool skinned() const;

  signals:
    void nameEdited(const QString& trimmedName);
    void addressEdited();
    void addressReset();
    void confirmWritesChanged(bool on);
    void skinnedChanged(bool on);
    void nextLookRequested();
    void closeRequested();

  private:
    QLineEdit* name_;
    QLineEdit* address_;
    QPushButton* reset_;
    QSpinBox* port_;
    QSpinBox* interval_;
    QSpinBox* repeats_;
    QCheckBox* confirm_;
    QCheckBox* remember_;
    QCheckBox* skinned_;
    QPushButton* nextLook_;
    QToolButton* close_;
};

} // namespace kovl
