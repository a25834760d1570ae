/*
 * Compares the typed text with the code supplied by a callback and announces a match through
 * accessGranted. The button and the Return key share one path, Enter().
 */
#include "workstation/pages/service_access_panel.h"

#include "qtui/access_code.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

namespace kovl {

ServiceAccessPanel::ServiceAccessPanel(std::function<QString()> serviceCode, QWidget* parent)
    : QWidget(parent), serviceCode_(std::move(serviceCode)) {
    setObjectName(QStringLiteral("ServiceAccessPanel"));

    auto* label = new QLabel(QStringLiteral("Введите код доступа:"), this);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("PassEdit"));
    edit_->setEchoMode(QLineEdit::Password);
    // A bullet for every character whatever the look in use.
    edit_->setStyleSheet(QStringLiteral("lineedit-password-character: 8226;"));
    edit_->setAccessibleName(label->text());
    label->setBuddy(edit_);
    enter_ = new QPushButton(QStringLiteral("Ввод"), this);
    enter_->setObjectName(QStringLiteral("bEnter"));
    enter_->setAutoDefault(false);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(edit_, 1);
    layout->addWidget(enter_);
    setTabOrder(edit_, enter_);

    // Return clicks the button instead of calling Enter() directly, so a disabled button would
    // block both ways.
    connect(edit_, &QLineEdit::returnPressed, enter_, &QPushButton::click);
    connect(enter_, &QPushButton::clicked, this, &ServiceAccessPanel::Enter);
}

// Without a callback no text is accepted. The field is cleared and the panel hidden before the
// signal, so receivers already find it closed.
void ServiceAccessPanel::Enter() {
    if (!serviceCode_ || !AccessCodesEqual(serviceCode_(), edit_->text()))
        return;
    // The accepted code is not kept in the field.
    edit_->clear();
    hide();
    emit accessGranted();
}

} // namespace kovl
