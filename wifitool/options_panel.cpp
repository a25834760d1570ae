/*
 * Builds the program options panel and moves its values to and from WifiSettings. Load fills the
 * widgets and Store copies them back; neither of them saves anything. Edits of the name and
 * address, the confirmation and look boxes and the buttons leave as signals for the owner to act
 * on. The number fields and the position box send no signal of the panel, so their changes reach
 * the owner only when it calls Store or a getter.
 */
#include "wifitool/options_panel.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "qtui/text_conversion.h"

namespace kovl {

namespace {

// The range also applies to setValue: a setting outside it is shown as the nearest bound, and
// Store then returns that bound. A repeat count of -1, for example, loads as 0 and is stored as 0.
QSpinBox* NumberField(const char* objectName, int minimum, int maximum) {
    auto* field = new QSpinBox;
    field->setObjectName(QString::fromLatin1(objectName));
    field->setRange(minimum, maximum);
    return field;
}

// Created without a parent; the layout it is added to brings it under the group box, which then
// owns it.
QCheckBox* Box(const char* objectName, const QString& text) {
    auto* box = new QCheckBox(text);
    box->setObjectName(QString::fromLatin1(objectName));
    return box;
}

} // namespace

OptionsPanel::OptionsPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("optionsPanel"));
    auto* group = new QGroupBox(QStringLiteral("Настройки программы"));
    auto* form = new QFormLayout;

    name_ = new QLineEdit;
    name_->setObjectName(QStringLiteral("adjusterNameEdit"));
    form->addRow(QStringLiteral("ФИО Специалиста"), name_);

    address_ = new QLineEdit;
    address_->setObjectName(QStringLiteral("addressEdit"));
    // The limit cuts text set by the program as well as typed text, so Load needs no check of its
    // own.
    address_->setMaxLength(kMaxAddressLength);
    reset_ = new QPushButton(QStringLiteral("Сброс"));
    reset_->setObjectName(QStringLiteral("addressResetButton"));
    reset_->setToolTip(QStringLiteral("Адрес по умолчанию: ") + Q(kDefaultDeviceAddress));
    auto* addressRow = new QHBoxLayout;
    addressRow->addWidget(address_, 1);
    addressRow->addWidget(reset_);
    auto* addressLabel = new QLabel(QStringLiteral("Сетевой адрес прибора (IP4)"));
    // addRow makes the buddy itself only when the field is a widget. Here the field is a layout,
    // so the label is tied to the edit by hand.
    addressLabel->setBuddy(address_);
    form->addRow(addressLabel, addressRow);

    port_ = NumberField("portSpin", kMinDevicePort, kMaxDevicePort);
    form->addRow(QStringLiteral("Сетевой порт прибора"), port_);
    interval_ = NumberField("intervalSpin", kMinPollInterval, kMaxPollInterval);
    form->addRow(QStringLiteral("Интервал между опросами по прямой связи, мс"), interval_);
    repeats_ = NumberField("repeatsSpin", 0, kMaxPageRepeats);
    form->addRow(QStringLiteral("Повторов запроса страницы при сбое"), repeats_);

    confirm_ = Box("confirmWritesBox",
                   QStringLiteral("Подтверждение каждой операции по записи данных в прибор"));
    remember_ = Box("rememberPositionBox", QStringLiteral("Запоминать положение главного окна"));
    skinned_ = Box("skinnedBox", QStringLiteral("Обёртка"));
    nextLook_ = new QPushButton(QStringLiteral("Переодеть"));
    nextLook_->setObjectName(QStringLiteral("nextLookButton"));
    auto* lookRow = new QHBoxLayout;
    lookRow->addWidget(skinned_);
    lookRow->addStretch(1);
    lookRow->addWidget(nextLook_);

    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addLayout(form);
    groupLayout->addWidget(confirm_);
    groupLayout->addWidget(remember_);
    groupLayout->addLayout(lookRow);

    close_ = new QToolButton;
    close_->setObjectName(QStringLiteral("optionsCloseButton"));
    close_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    close_->setToolTip(QStringLiteral("Закрыть настройки"));
    close_->setAccessibleName(QStringLiteral("Закрыть настройки"));
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    closeRow->addWidget(close_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(group);
    layout->addLayout(closeRow);

    // editingFinished comes on Enter or on loss of focus, not on each keystroke. setText does not
    // emit it, so writing the trimmed name back does not run this handler again.
    connect(name_, &QLineEdit::editingFinished, this, [this] {
        name_->setText(name_->text().trimmed());
        emit nameEdited(name_->text());
    });
    connect(address_, &QLineEdit::editingFinished, this, &OptionsPanel::addressEdited);
    // The text is set before the signal, so a receiver that calls address() gets the default. The
    // port field keeps its value.
    connect(reset_, &QPushButton::clicked, this, [this] {
        address_->setText(Q(kDefaultDeviceAddress));
        emit addressReset();
    });
    connect(confirm_, &QCheckBox::toggled, this, &OptionsPanel::confirmWritesChanged);
    connect(skinned_, &QCheckBox::toggled, this, &OptionsPanel::skinnedChanged);
    connect(nextLook_, &QPushButton::clicked, this, &OptionsPanel::nextLookRequested);
    connect(close_, &QToolButton::clicked, this, &OptionsPanel::closeRequested);
}

// The name and address are set without nameEdited or addressEdited, because setText does not emit
// editingFinished.
void OptionsPanel::Load(const WifiSettings& settings) {
    name_->setText(Q(settings.adjusterName).trimmed());
    address_->setText(Q(settings.host));
    port_->setValue(settings.port);
    interval_->setValue(settings.pollInterval);
    repeats_->setValue(settings.pageRepeats);
    // setChecked emits toggled when the state changes, and these two boxes forward it to the
    // owner. Without the blockers, loading settings would look like the user changing them.
    // remember_ needs none, as its toggled signal is not connected here.
    const QSignalBlocker confirmQuiet(confirm_);
    const QSignalBlocker skinQuiet(skinned_);
    confirm_->setChecked(settings.confirmWrites);
    remember_->setChecked(settings.rememberPosition);
    skinned_->setChecked(settings.skinned);
}

// The name is stored trimmed even while it is still being typed; the address is stored as it
// stands, spaces included.
void OptionsPanel::Store(WifiSettings& settings) const {
    settings.adjusterName = Utf8(adjusterName());
    settings.host = Utf8(address());
    settings.port = port();
    settings.pollInterval = pollInterval();
    settings.pageRepeats = pageRepeats();
    settings.confirmWrites = confirmWrites();
    settings.rememberPosition = remember_->isChecked();
    settings.skinned = skinned();
}

// Trimmed again here, because the field may hold text for which editingFinished has not come yet.
QString OptionsPanel::adjusterName() const {
    return name_->text().trimmed();
}

// Unlike Load, this announces the name, and does so even when it is the same as before.
void OptionsPanel::setAdjusterName(const QString& name) {
    name_->setText(name.trimmed());
    emit nameEdited(name_->text());
}

QString OptionsPanel::address() const {
    return address_->text();
}

// Neither addressEdited nor addressReset is emitted, so the caller must act on the new address
// itself. A port outside the spin box range becomes the nearest bound.
void OptionsPanel::setAddress(const QString& address, int port) {
    address_->setText(address.left(kMaxAddressLength));
    port_->setValue(port);
}

int OptionsPanel::port() const {
    return port_->value();
}

int OptionsPanel::pollInterval() const {
    return interval_->value();
}

int OptionsPanel::pageRepeats() const {
    return repeats_->value();
}

bool OptionsPanel::confirmWrites() const {
    return confirm_->isChecked();
}

bool OptionsPanel::skinned() const {
    return skinned_->isChecked();
}

} // namespace kovl
