#pragma once
// "Настройка груза": corrects the nominal points of a winch's sensors from a test lift. The
// adjuster loads the device's current mode, picks a winch, compares the load the device shows
// with the real one and has the nominal points rescaled and written ("Пересчитать и записать"),
// or edits a sensor's two points and writes them ("Принять"). Every exchange and rule is
// device::LoadTuning's; the window shows what it says and asks the adjuster. Modal.

#include <QDialog>

#include <array>
#include <vector>

#include "analysis/format.h"
#include "config/load_tuning.h"
#include "device/load_tuning.h"
#include "wifitool/labels.h"

class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kovl {

class BlockLink;

class LoadTuningWindow : public QDialog {
    Q_OBJECT

  public:
    LoadTuningWindow(BlockLink& link, LocaleFormat locale, LabelSink labels,
                     QWidget* parent = nullptr);
    ~LoadTuningWindow() override;

    void Open();
    // "Загрузить режим"; true when the mode is loaded by the time it returns (the link was
    // free), so the winch choice is there.
    bool LoadMode();
    // The winch choice; -1 chooses none.
    void ChooseWinch(int index);
    // "Пересчитать и записать".
    void Recalculate();
    // "Принять" of sensor `sensor` (0..3); false when it was not asked for (refused, not
    // confirmed).
    bool Accept(int sensor);

    int loadedMode() const { return tuning_.loadedMode(); }
    const std::vector<TuningWinch>& winches() const { return tuning_.winches(); }
    bool polling() const { return tuning_.polling(); }
    bool expanded() const;
    // What the last writes said ("Записано: Датчик 1, 100 % = 14326").
    QString writtenText() const;

  public slots:
    void done(int result) override;

  private:
    QWidget* BuildTop();
    QGroupBox* BuildCorrection();
    QGroupBox* BuildSensor(int sensor);
    QGroupBox* BuildIndicators();
    void SetExpanded(bool expanded);
    void UpdateSensor(int sensor);
    device::SensorPoints Shown(int sensor) const;
    // The question, then the write of one sensor's points; false when not asked for.
    bool AcceptSensor(int sensor);
    void ShowDevicePoints();
    void ShowModeLoaded();
    void ShowWritten(const device::SensorPoints& points, const Status& written,
                     const std::string& text);
    void Stop();
    void Warn(const QString& text);

    struct SensorPanel {
        QGroupBox* box = nullptr;
        QSpinBox* zero = nullptr;
        QSpinBox* nominal = nullptr;
        QLineEdit* units = nullptr;
        QLineEdit* delta = nullptr;
        QPushButton* accept = nullptr;
    };

    BlockLink& link_;
    LocaleFormat locale_;
    LabelSink labels_;
    device::LoadTuning tuning_;
    bool modeLoaded_ = false;

    QPushButton* load_ = nullptr;
    QWidget* winchRow_ = nullptr;
    QComboBox* winch_ = nullptr;
    QWidget* details_ = nullptr;
    QDoubleSpinBox* deNominal_ = nullptr;
    QDoubleSpinBox* deReal_ = nullptr;
    QPushButton* recalculate_ = nullptr;
    std::array<SensorPanel, kTuningSensorCount> sensors_{};
    QLineEdit* indicator1_ = nullptr;
    QLineEdit* indicator2_ = nullptr;
    QLineEdit* mode_ = nullptr;
    QLabel* written_ = nullptr;
};

} // namespace kovl
