#pragma once
// "Изменение параметров": the parameter editor of a live limiter. A column of block buttons on
// the left reads a block and shows its sheet (identification, modes, normalisations with the
// port settings, clock, global settings with the I/O ports, limiter information); every sheet
// writes its block back. The last four service operations are shown below. Modal.

#include <QDialog>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "analysis/format.h"
#include "wifitool/editor_host.h"
#include "wifitool/labels.h"

class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace kovl {

class BlockLink;
class ClockSheet;
class IdentificationSheetWidget;
class InformationSheet;
class ModesSheet;
class NormalisationSheet;
class OptionsEditing;
class OptionsSheet;
struct DeviceBlocks;

inline constexpr const char* kEditorInitialCaption = "Изменение папаметров";

struct ParameterEditorSetup {
    LocaleFormat locale;
    bool factoryMode = false;
    // "Main" / "OTKNames": who may set the ОТК date.
    std::vector<std::string> otkNames;
    // Where "$ИНФО_шаблон$.txt" is looked for.
    std::filesystem::path programFolder;
    std::function<QString()> adjusterName;
};

class ParameterEditor : public QDialog, public EditorHost {
    Q_OBJECT

  public:
    ParameterEditor(BlockLink& link, DeviceBlocks& blocks, ParameterEditorSetup setup,
                    LabelSink labels, QWidget* parent = nullptr);
    ~ParameterEditor() override;

    // The initial caption, no sheet, the last operations read; shown modally.
    void Open();

    // The block buttons, as they are pressed.
    void ShowIdentification();
    void ShowModes();
    void ShowNormalisation();
    void ShowClock();
    void ShowOptions();
    void ShowInformation();
    void ReadLastOperations();

    // The sheet shown now (null: none).
    QWidget* currentSheet() const;
    ClockSheet& clockSheet() { return *clock_; }
    IdentificationSheetWidget& identificationSheet() { return *identification_; }

    // EditorHost.
    BlockLink& link() override { return link_; }
    DeviceBlocks& blocks() override { return blocks_; }
    const LocaleFormat& locale() const override { return setup_.locale; }
    void SendLabel(const QString& label) override;
    QWidget* dialogParent() override { return this; }
    void Warn(const QString& text) override;
    bool ReadDone(const Status& read, const QString& message, const QString& crcMessage) override;
    bool WriteDone(const Status& written) override;
    void ShowSheet(QWidget* sheet) override;
    void DisableModeWrite() override;

  public slots:
    void done(int result) override;

  private:
    QWidget* BuildButtons();
    QWidget* BuildLastOperations();
    void HideSheets();
    void ClearLastOperations();
    // The link is gone: nothing here asks the device any more until the next opening.
    void Stop();

    BlockLink& link_;
    DeviceBlocks& blocks_;
    ParameterEditorSetup setup_;
    LabelSink labels_;

    QStackedWidget* sheets_ = nullptr;
    QWidget* blank_ = nullptr;
    IdentificationSheetWidget* identification_ = nullptr;
    ModesSheet* modes_ = nullptr;
    NormalisationSheet* normalisation_ = nullptr;
    ClockSheet* clock_ = nullptr;
    OptionsSheet* options_ = nullptr;
    InformationSheet* information_ = nullptr;
    OptionsEditing* optionsEditing_ = nullptr;
    QPushButton* informationButton_ = nullptr;
    QWidget* blockButtons_ = nullptr;
    std::vector<QLineEdit*> lastOperations_;
    QPushButton* lastOperationsButton_ = nullptr;
};

} // namespace kovl
