/*
 * Asks for four texts and guards the ways out of the dialog with one flag, closePermitted_. While
 * it is off, reject and closeEvent do nothing, which stops Escape and closing by the window
 * system. Take, Cancel and ClearInstallation switch it on just before they close the dialog; Take
 * does so only when no field is empty.
 */
#include "workstation/dialogs/installer_dialog.h"

#include "qtui/prompt.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kovl {

namespace {

QLineEdit* AddField(QWidget* owner, QFormLayout* form, const char* name, const QString& caption,
                    int maxLength) {
    auto* edit = new QLineEdit(owner);
    edit->setObjectName(QString::fromLatin1(name));
    // The limit holds for setText as well as for typing, so a longer text handed to SetTexts is
    // cut to it.
    edit->setMaxLength(maxLength);
    edit->setAccessibleName(caption);
    auto* label = new QLabel(caption, owner);
    label->setBuddy(edit);
    form->addRow(label, edit);
    return edit;
}

QPushButton* AddButton(QWidget* owner, QHBoxLayout* row, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, owner);
    button->setObjectName(QString::fromLatin1(name));
    // Keeps a focused button from taking over the default role, which belongs to sBitBtn1.
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

} // namespace

InstallerDialog::InstallerDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("TfYstanovcshik"));
    const QString caption = QStringLiteral("Идентификация наладчика проводившего установку");
    setWindowTitle(caption);

    auto* group = new QGroupBox(caption, this);
    group->setObjectName(QStringLiteral("sGroupBox1"));
    auto* form = new QFormLayout(group);
    eFIO_Naladchika = AddField(group, form, "eFIO_Naladchika", QStringLiteral("Ф.И.О."), 32);
    eMestoRaboty = AddField(group, form, "eMestoRaboty", QStringLiteral("Место работы"), 32);
    eNomer_Ydostovereniya = AddField(group, form, "eNomer_Ydostovereniya",
                                     QStringLiteral("№ удостоверения, дата и место выдачи"), 45);
    eSrokDeistviya =
        AddField(group, form, "eSrokDeistviya", QStringLiteral("Срок действия удостоверения"), 28);
    eFIO_Naladchika->setMinimumWidth(320);

    auto* buttons = new QHBoxLayout;
    bDelYstanovka =
        AddButton(this, buttons, "bDelYstanovka", QStringLiteral("Очистить дату установки"));
    buttons->addStretch();
    sBitBtn1 = AddButton(this, buttons, "sBitBtn1", QStringLiteral("Принять"));
    sBitBtn2 = AddButton(this, buttons, "sBitBtn2", QStringLiteral("Отмена"));
    sBitBtn1->setDefault(true);
    // Hidden until SetEraseVisible(true); its place in the tab order below is skipped meanwhile.
    bDelYstanovka->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    // Ties the window to the size its layout asks for, also when the clearing button appears
    // later.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(eFIO_Naladchika, eMestoRaboty);
    setTabOrder(eMestoRaboty, eNomer_Ydostovereniya);
    setTabOrder(eNomer_Ydostovereniya, eSrokDeistviya);
    setTabOrder(eSrokDeistviya, bDelYstanovka);
    setTabOrder(bDelYstanovka, sBitBtn1);
    setTabOrder(sBitBtn1, sBitBtn2);

    connect(sBitBtn1, &QPushButton::clicked, this, &InstallerDialog::Take);
    connect(sBitBtn2, &QPushButton::clicked, this, &InstallerDialog::Cancel);
    connect(bDelYstanovka, &QPushButton::clicked, this, &InstallerDialog::ClearInstallation);
}

// Uses the same order as Texts, so an array read from there can be put back unchanged.
void InstallerDialog::SetTexts(const std::array<QString, 4>& texts) {
    eFIO_Naladchika->setText(texts[0]);
    eMestoRaboty->setText(texts[1]);
    eNomer_Ydostovereniya->setText(texts[2]);
    eSrokDeistviya->setText(texts[3]);
}

std::array<QString, 4> InstallerDialog::Texts() const {
    return {eFIO_Naladchika->text(), eMestoRaboty->text(), eNomer_Ydostovereniya->text(),
            eSrokDeistviya->text()};
}

void InstallerDialog::SetEraseVisible(bool visible) {
    bDelYstanovka->setVisible(visible);
}

// QDialog calls this on Escape, so the key has no effect until the flag is on.
void InstallerDialog::reject() {
    if (closePermitted_)
        QDialog::reject();
}

void InstallerDialog::closeEvent(QCloseEvent* event) {
    if (!closePermitted_) {
        // An ignored close event leaves the window open.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void InstallerDialog::Take() {
    const auto texts = Texts();
    // Blanks are a text too: only a field left empty stops the dialog.
    if (std::any_of(texts.begin(), texts.end(), [](const QString& t) { return t.isEmpty(); })) {
        ShowFailure(this, QStringLiteral("Необходимо заполнить все поля!"));
        // Withdraws a permission left from an earlier closing of the same dialog object, so that
        // Escape is blocked again after a failed attempt.
        closePermitted_ = false;
        return;
    }
    closePermitted_ = true;
    accept();
}

void InstallerDialog::Cancel() {
    // Must come first: reject() is the override above and would return without closing.
    closePermitted_ = true;
    reject();
}

void InstallerDialog::ClearInstallation() {
    // The fields are emptied before the signal, so a directly connected slot that calls Texts
    // already gets empty strings. The dialog then ends as rejected, the same result as Cancel
    // gives; only the signal tells the two apart.
    for (QLineEdit* edit : {eFIO_Naladchika, eMestoRaboty, eNomer_Ydostovereniya, eSrokDeistviya})
        edit->clear();
    emit installationDateCleared();
    closePermitted_ = true;
    reject();
}

} // namespace kovl
