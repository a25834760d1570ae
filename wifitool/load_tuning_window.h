#pragma once
// "Настройка груза": corrects the nominal points of a winch's sensors from a test lift. The
// adjuster loads the device's current mode, picks a winch, compares the load the device shows
// with the real one and has the nominal points rescaled and written ("Пересчитать и записать"),
// or edits a sensor's two points and writes them ("Принять"). Modal.

#include <QDialog>
#include <QTimer>

#include <array>
#include <vector>

#include "analysis/format.h"
#include "config/load_tuning.h"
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
class MonitoringWindow;
struct DeviceBlocks;
struct StatusBuffer;

inline constexpr int kTuningPollMs = 1000;

class LoadTuningWindow : public QDialog {
    Q_OBJECT

  public:
    LoadTuningWindow(BlockLink& link, DeviceBlocks& blocks, StatusBuffer& status,
                     MonitoringWindow* monitoring, LocaleFormat locale, LabelSink labels,
                     QWidget* parent = nullptr);
    ~LoadTuningWindow() override;

    void Open();
    // "Загрузить режим".
    bool LoadMode();
    // The winch choice; -1 chooses none.
    void ChooseWinch(int index);
    // "Пересчитать и записать".
    void Recalculate();
    // "Принять" of sensor `sensor` (0..3); false when it was not written.
    bool Accept(int sensor);
    enum class PollResult { Shown, Garbled, Failed };
    // One status poll into the shared status buffer.
    PollResult Poll();

    int loadedMode() const { return loadedMode_; }
    const std::vector<TuningWinch>& winches() const { return winches_; }
    bool polling() const { return poll_.isActive(); }
    bool expanded() const;

  public slots:
    void done(int result) override;

  private:
    QWidget* BuildTop();
    QGroupBox* BuildCorrection();
    QGroupBox* BuildSensor(int sensor);
    QGroupBox* BuildIndicators();
    void SetExpanded(bool expanded);
    void UpdateSensor(int sensor);
    void PollTick();
    void ReportFailure(const Failure& failure);

    struct SensorPanel {
        QGroupBox* box = nullptr;
        QSpinBox* zero = nullptr;
        QSpinBox* nominal = nullptr;
        QLineEdit* units = nullptr;
        QLineEdit* delta = nullptr;
        QPushButton* accept = nullptr;
    };

    BlockLink& link_;
    DeviceBlocks& blocks_;
    StatusBuffer& status_;
    MonitoringWindow* monitoring_;
    LocaleFormat locale_;
    LabelSink labels_;
    QTimer poll_;
    int loadedMode_ = 0;
    std::vector<TuningWinch> winches_;
    int chosen_ = -1;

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
};

} // namespace kovl
