#pragma once
// Operator identification asked before settings are written back to a recorder: the name
// the recorder keeps with the operation and the access code it judges.

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace kovl {

// Put before and after the recorder number to form the recorder's own access code.
inline constexpr char16_t kRecorderCodeMark = u'*';

class OperatorDialog : public QDialog {
    Q_OBJECT
  public:
    explicit OperatorDialog(QWidget* parent = nullptr);

    // Fills the fields for a new identification: the recorder's own code and the adjuster.
    void Prepare(const QString& recorderNumber, const QString& adjusterFullName);

    // Confirms on behalf of service staff: the operator name and the service access code go
    // into the fields (the code masked, as every code there) and OK is pressed.
    void ConfirmWithServiceAccess(const QString& operatorName, const QString& serviceCode);

    // Last confirmed values; they stay until the dialog is confirmed again.
    QString accessCode() const { return accessCode_; }
    QString operatorName() const { return operatorName_; }
    bool serviceAccess() const { return serviceAccess_; }

    QLineEdit* eOperator = nullptr;
    QLineEdit* ePassword = nullptr;

  private:
    void UpdateOk();
    void Confirm();

    QPushButton* bOK_ = nullptr;
    QString recorderCode_;
    QString accessCode_;
    QString operatorName_;
    bool serviceAccess_ = false;
    bool pendingServiceAccess_ = false;
};

} // namespace kovl
