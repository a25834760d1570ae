/*
 * Collects an operator name and an access code and keeps the confirmed pair apart from the edit
 * fields, so cancelling leaves the previously confirmed values in place. Prepare fills the fields
 * before the dialog is shown. Confirmation has one path, the OK button leading to Confirm, whether
 * a person presses it or ConfirmWithServiceAccess does.
 */
#include "workstation/dialogs/operator_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kovl {

OperatorDialog::OperatorDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfIdent"));
    setWindowTitle(QStringLiteral("Идентификация"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    eOperator = new QLineEdit(this);
    eOperator->setObjectName(QStringLiteral("eOperator"));
    eOperator->setMaxLength(32);
    ePassword = new QLineEdit(this);
    ePassword->setObjectName(QStringLiteral("ePassword"));
    ePassword->setMaxLength(8);
    ePassword->setEchoMode(QLineEdit::Password);

    auto* operatorLabel = new QLabel(QStringLiteral("Оператор"), this);
    operatorLabel->setBuddy(eOperator);
    auto* passwordLabel = new QLabel(QStringLiteral("Код доступа"), this);
    passwordLabel->setBuddy(ePassword);
    eOperator->setAccessibleName(operatorLabel->text());
    ePassword->setAccessibleName(passwordLabel->text());

    bOK_ = new QPushButton(QStringLiteral("OK"), this);
    bOK_->setObjectName(QStringLiteral("bOK"));
    bOK_->setDefault(true);
    // In Russian, as the same button of every Qt dialog of the program reads.
    auto* bCancel = new QPushButton(QStringLiteral("Отмена"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));

    auto* fields = new QFormLayout;
    fields->addRow(operatorLabel, eOperator);
    fields->addRow(passwordLabel, ePassword);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bOK_);
    buttons->addWidget(bCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    // The window follows the layout's size hint and cannot be resized, so the minimum width of the
    // name field below also widens the dialog.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    eOperator->setMinimumWidth(240);

    setTabOrder(eOperator, ePassword);
    setTabOrder(ePassword, bOK_);
    setTabOrder(bOK_, bCancel);

    // Both fields count, so a cleared code disables OK as much as a cleared name does.
    connect(eOperator, &QLineEdit::textChanged, this, &OperatorDialog::UpdateOk);
    connect(ePassword, &QLineEdit::textChanged, this, &OperatorDialog::UpdateOk);
    connect(bOK_, &QPushButton::clicked, this, &OperatorDialog::Confirm);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    UpdateOk();
}

void OperatorDialog::Prepare(const QString& recorderNumber, const QString& adjusterFullName) {
    // The field keeps at most 8 characters, as many as the recorder's code field holds.
    recorderCode_ = kRecorderCodeMark + recorderNumber + kRecorderCodeMark;
    pendingServiceAccess_ = false;
    // setText cuts to the field's maximum length: number 12345 gives *12345* with 7 characters and
    // fits, while a seven-digit number would lose its closing mark. recorderCode_ itself stays
    // uncut.
    ePassword->setText(recorderCode_);
    eOperator->setText(adjusterFullName.trimmed());
    UpdateOk();
}

// click() runs Confirm before it returns, so the flag is seen by this confirmation alone and a
// later OK by hand gives serviceAccess() false. If either text is empty, OK is disabled, click()
// does nothing and the earlier confirmed values remain.
void OperatorDialog::ConfirmWithServiceAccess(const QString& operatorName,
                                              const QString& serviceCode) {
    eOperator->setText(operatorName);
    ePassword->setText(serviceCode);
    pendingServiceAccess_ = true;
    bOK_->click();
    pendingServiceAccess_ = false;
}

void OperatorDialog::UpdateOk() {
    bOK_->setEnabled(!eOperator->text().isEmpty() && !ePassword->text().isEmpty());
}

// Stores all three values before accept(), so whoever reacts to the dialog's closing already reads
// the new ones. The name is taken exactly as it stands in the field, spaces included.
void OperatorDialog::Confirm() {
    if (eOperator->text().isEmpty() || ePassword->text().isEmpty())
        return;
    accessCode_ = ePassword->text();
    operatorName_ = eOperator->text();
    serviceAccess_ = pendingServiceAccess_;
    accept();
}

} // namespace kovl
