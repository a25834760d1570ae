#pragma once
// The normalisation correction dialog: the zero and full-scale values of every sensor of every
// mode, corrected by hand or Qном recomputed from a reference load. The rules are
// config/normalisation_correction.h; this is the window over them.

#include <QDialog>

#include "analysis/format.h"
#include "config/normalisation_correction.h"
#include "model/bytes.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace kovl {

class NormalisationCorrectionDialog : public QDialog {
    Q_OBJECT
  public:
    NormalisationCorrectionDialog(LocaleFormat locale, QWidget* parent = nullptr);

    // Shows the dialog modally on a working copy of `lvCalibr`. OK ("Ввод"): the rows and the
    // normalisation block in `page0` rewritten, true. Cancel: both unchanged, false.
    bool Run(CalibrationRows& lvCalibr, const NormirNominalSource& source, MutableBytes page0);

    const NormirForm& form() const { return form_; }

    QTreeWidget* lvSens = nullptr;
    QLineEdit* eSensor = nullptr;
    QLineEdit* eQo = nullptr;
    QLineEdit* eQnom = nullptr;
    QLineEdit* eNom = nullptr;
    QLineEdit* eReal = nullptr;
    QPushButton* sbScale = nullptr;
    QPushButton* bbUpdate = nullptr;
    QPushButton* bbCancel = nullptr;

  private:
    void ShowForm();
    void ShowRows();
    void RowSelected();
    bool LeaveValue();
    void Recompute();
    void Accept();

    LocaleFormat locale_;
    NormirForm form_;
    NormirNominalSource source_;
    CalibrationRows* rows_ = nullptr;
    MutableBytes page0_;
    bool showing_ = false;
    bool leaving_ = false;
};

} // namespace kovl
