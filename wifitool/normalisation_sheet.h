#pragma once
// The normalisation sheet of the parameter editor: the 16 normalisations of page 0 in a list,
// an edit panel for the row double-clicked (or entered), "Записать нормировки в КОВЛ"; and the
// tab "Настройки" with the port settings of page 5, read when the tab is shown.

#include <QWidget>

#include <cstddef>

#include "config/normalisation_list.h"
#include "device/captions.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace kovl {

class EditorHost;
class OptionsEditing;

using device::kNormalisationsNotLoadedMessage;

class NormalisationSheet : public QWidget {
    Q_OBJECT

  public:
    NormalisationSheet(EditorHost& host, OptionsEditing& options, QWidget* parent = nullptr);

    // "Нормировки \r\nи настройки": page 0 read into the list, the tab "Нормировки" shown.
    void Load();
    // The edit panel for `row` (0..15).
    void EditRow(int row);
    void ApplyRow();
    void CancelRow();
    void Write();

    const NormalisationList& list() const { return list_; }
    QTabWidget* tabs() const { return tabs_; }

  private:
    QWidget* BuildList();
    void ShowList();

    EditorHost& host_;
    OptionsEditing& options_;
    NormalisationList list_{};
    bool loaded_ = false;
    int editedRow_ = -1;
    QTabWidget* tabs_ = nullptr;
    QTableWidget* table_ = nullptr;
    QGroupBox* panel_ = nullptr;
    QLineEdit* zero_ = nullptr;
    QLineEdit* nominal_ = nullptr;
    QPushButton* write_ = nullptr;
};

} // namespace kovl
