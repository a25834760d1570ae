/*
 * Edits the recorder and crane passport kept in page 6 of the device. Load reads the page into
 * sheet_ and Put copies that into the fields; Passport goes the other way, laying the field texts
 * over sheet_.passport, and Write assembles a page from the result. The two guarded dates are kept
 * in sheet_ as day numbers beside their texts, and their handlers accept or undo what was typed.
 * storedSetupDay_ holds the installation day as last read or written, or 0 after a clear, and has
 * to be set before UpdateInstaller runs.
 */
#include "wifitool/identification_sheet_widget.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "analysis/decode_pipeline.h"
#include "config/otk_date.h"
#include "config/widgets/form_fields.h"
#include "config/widgets/number_keys.h"
#include "config/widgets/tab_order.h"
#include "model/Structu.h"
#include "model/identification_page.h"
#include "qtui/prompt.h"
#include "qtui/text_conversion.h"
#include "wifitool/block_link.h"
#include "wifitool/device_blocks.h"
#include "wifitool/editor_host.h"
#include "wifitool/sheet_widgets.h"

namespace kovl {

namespace {

// These limits are set here, not taken from kIdentificationLayout. Ten characters hold a date with
// a four-digit year, such as 31.12.2024.
constexpr std::size_t kYearWidth = 4;
constexpr std::size_t kDateWidth = 10;
constexpr std::size_t kServiceLifeWidth = 8;

// The two groups repeat captions such as "Зав. номер", so the accessible name tells a screen
// reader whose number or year it is; rows with a unique caption leave it empty.
void AddRow(QFormLayout* form, QLineEdit* field, const QString& caption,
            const QString& accessibleName = {}) {
    form->addRow(CaptionFor(field, caption, accessibleName), field);
}

} // namespace

IdentificationSheetWidget::IdentificationSheetWidget(EditorHost& host, bool factoryMode,
                                                     std::vector<std::string> otkNames,
                                                     std::function<QString()> adjusterName,
                                                     QWidget* parent)
    : QWidget(parent), host_(host), factoryMode_(factoryMode), otkNames_(std::move(otkNames)),
      adjusterName_(std::move(adjusterName)) {
    setObjectName(QStringLiteral("identificationSheet"));
    const IdentificationLayout& w = kIdentificationLayout;

    auto* recorder = NewGroup("grpRecorder", QStringLiteral("Регистратор параметров"));
    auto* recorderForm = new QFormLayout(recorder);
    eRegType_ = Field("eRegType", w.regType.width);
    eRegNum_ = Field("eRegNum", w.regNum.width);
    eRegYear_ = Field("eRegYear", kYearWidth);
    eRegProd_ = Field("eRegProd", w.regProd.width);
    eRegSetup_ = Field("eRegSetup", kDateWidth);
    eRegSetupName_ = Field("eRegSetupName", w.regSetupName.width);
    eOTK_Setup_ = Field("eOTK_Setup", kDateWidth);
    AddRow(recorderForm, eRegType_, QStringLiteral("Тип РП"));
    AddRow(recorderForm, eRegNum_, QStringLiteral("Зав. номер"),
           QStringLiteral("Зав. номер регистратора"));
    AddRow(recorderForm, eRegYear_, QStringLiteral("Год выпуска"),
           QStringLiteral("Год выпуска регистратора"));
    AddRow(recorderForm, eRegProd_, QStringLiteral("Изготовитель"),
           QStringLiteral("Изготовитель регистратора"));
    AddRow(recorderForm, eOTK_Setup_, QStringLiteral("Дата проверки в ОТК"));
    AddRow(recorderForm, eRegSetup_, QStringLiteral("Дата установки на кран"));
    AddRow(recorderForm, eRegSetupName_, QStringLiteral("Установщик"));

    auto* crane = NewGroup("grpCrane", QStringLiteral("Паспорт крана"));
    auto* craneForm = new QFormLayout(crane);
    eMarka_ = Field("eMarka", w.marka.width);
    eNumber_ = Field("eNumber", w.number.width);
    eYear_ = Field("eYear", kYearWidth);
    eProd_ = Field("eProd", w.prod.width);
    eOwner_ = Field("eOwner", w.owner.width);
    eGroup_ = Field("eGroup", w.group.width);
    eEnter_ = Field("eEnter", w.enter.width);
    eSrok_ = Field("eSrok", kServiceLifeWidth);
    // The key filter gets the same limit of 8 as the field's maximum length, so both follow
    // kServiceLifeWidth.
    FilterNumberKeys(eSrok_, host_.locale(),
                     NumberKeys{TypedKeys::Number, static_cast<int>(kServiceLifeWidth)});
    AddRow(craneForm, eMarka_, QStringLiteral("Тип крана"));
    AddRow(craneForm, eNumber_, QStringLiteral("Зав. номер"), QStringLiteral("Зав. номер крана"));
    AddRow(craneForm, eYear_, QStringLiteral("Год выпуска"), QStringLiteral("Год выпуска крана"));
    AddRow(craneForm, eProd_, QStringLiteral("Изготовитель"), QStringLiteral("Изготовитель крана"));
    AddRow(craneForm, eOwner_, QStringLiteral("Владелец"));
    AddRow(craneForm, eGroup_, QStringLiteral("Группа классификации (режима) крана"));
    AddRow(craneForm, eEnter_, QStringLiteral("Дата ввода крана в эксплуатацию"));
    AddRow(craneForm, eSrok_, QStringLiteral("Нормативный срок службы крана, лет"));

    installer_ = NewGroup("grpInstaller", QString::fromUtf8(kInstallerGroupCaption));
    auto* installerForm = new QFormLayout(installer_);
    installerName_ = Field("eInstallerName", w.installerName.width);
    installerWorkplace_ = Field("eInstallerWorkplace", w.installerWorkplace.width);
    installerCertificate_ = Field("eInstallerCertificate", w.installerCertificate.width);
    installerValidity_ = Field("eInstallerValidity", w.installerCertificateValidity.width);
    AddRow(installerForm, installerName_, QStringLiteral("Ф.И.О."),
           QStringLiteral("Ф.И.О. наладчика"));
    AddRow(installerForm, installerWorkplace_, QStringLiteral("Место работы"));
    AddRow(installerForm, installerCertificate_,
           QStringLiteral("№ удостоверения, дата и место выдачи"));
    AddRow(installerForm, installerValidity_, QStringLiteral("Срок действия удостоверения"));

    auto* write =
        NewButton("bIdentWrite", QStringLiteral("Записать идентификационную информацию в КОВЛ"));
    auto* columns = new QHBoxLayout;
    columns->addWidget(recorder, 1);
    columns->addWidget(crane, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(write);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(installer_);
    layout->addLayout(buttons);
    layout->addStretch(1);

    connect(write, &QPushButton::clicked, this, &IdentificationSheetWidget::Write);
    // The dates are judged when editing finishes, not at each key, so a half-typed date raises no
    // warning.
    connect(eOTK_Setup_, &QLineEdit::editingFinished, this,
            &IdentificationSheetWidget::OtkDateEdited);
    connect(eRegSetup_, &QLineEdit::editingFinished, this,
            &IdentificationSheetWidget::InstallationDateEdited);
    // textChanged also fires for setText, so Put runs UpdateInstaller while some fields still hold
    // old texts; the call at the end of Put settles the final state.
    for (QLineEdit* field :
         {installerName_, installerWorkplace_, installerCertificate_, installerValidity_})
        connect(field, &QLineEdit::textChanged, this, &IdentificationSheetWidget::UpdateInstaller);
    // The shortcut exists in factory mode alone, and its context limits it to when the focus is
    // inside this sheet, so the keys do nothing from another sheet.
    if (factoryMode_) {
        auto* clear = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N), this);
        clear->setContext(Qt::WidgetWithChildrenShortcut);
        connect(clear, &QShortcut::activated, this, &IdentificationSheetWidget::ClearInstallation);
    }
    // Comes last, when the layouts have already made the fields and buttons children of this
    // sheet.
    ChainTabOrder(this);
}

// The limit holds for setText as well as for typing: a width smaller than the stored text would
// cut what Put shows, and Passport would then return the shortened text.
QLineEdit* IdentificationSheetWidget::Field(const char* name, std::size_t width) {
    QLineEdit* field = NewTextField(name, QString());
    field->setMaxLength(static_cast<int>(width));
    return field;
}

void IdentificationSheetWidget::Load() {
    // The rest happens in the callback. When ReadDone says no, the fields, sheet_ and loaded_ stay
    // as they were, and read.value() is not touched.
    host_.link().ReadBlock(kIdentificationPage, this, [this](const Outcome<PageBytes>& read) {
        if (!host_.ReadDone(read ? Success() : Status(read.failure()),
                            QString::fromUtf8(kIdentificationNotLoadedMessage)))
            return;
        // The shared copy is set first because the decoding below reads it, and Write later passes
        // it to the assembly of the new page.
        host_.blocks().page6 = read.value();
        sheet_ = ShowDeviceIdentification(host_.blocks().page6, host_.locale());
        // Must precede Put, whose UpdateInstaller call decides from this day whether the installer
        // group is visible.
        storedSetupDay_ = sheet_.passport.regSetupDay;
        loaded_ = true;
        Put();
        host_.ShowSheet(this);
        host_.SendLabel(QStringLiteral("WiFiIndent"));
    });
}

// Copies sheet_ into the fields. The two dates come from the sheet's own texts, since the passport
// holds them as day numbers; the other texts come straight from the passport.
void IdentificationSheetWidget::Put() {
    const ServicePassport& p = sheet_.passport;
    const std::pair<QLineEdit*, const std::string*> texts[] = {
        {eRegType_, &p.eRegType},
        {eRegNum_, &p.eRegNum},
        {eRegYear_, &p.eRegYear},
        {eRegProd_, &p.eRegProd},
        {eRegSetupName_, &p.eRegSetupName},
        {eMarka_, &p.eMarka},
        {eNumber_, &p.eNumber},
        {eYear_, &p.eYear},
        {eProd_, &p.eProd},
        {eOwner_, &p.eOwner},
        {eGroup_, &p.eGroup},
        {eEnter_, &p.eEnter},
        {eSrok_, &p.eSrok},
        {installerName_, &p.installerName},
        {installerWorkplace_, &p.installerWorkplace},
        {installerCertificate_, &p.installerCertificate},
        {installerValidity_, &p.installerCertificateValidity},
        {eRegSetup_, &sheet_.eRegSetup},
        {eOTK_Setup_, &sheet_.eOTK_Setup},
    };
    // QLineEdit shows the device's texts as they are, never as markup.
    for (const auto& [field, text] : texts) {
        field->setText(Q(*text));
        field->setCursorPosition(0); // a long text shows from its start
    }
    // Needed even though textChanged is connected: that signal stays silent when a text is
    // unchanged, for example when a new page differs in its installation day but has the same four
    // installer texts.
    UpdateInstaller();
}

// Starts from a copy of sheet_.passport so that values without a plain text field, such as
// otkSetupDay and regSetupDay, are kept. The two date fields are not read here: a date that its
// handler has not accepted cannot reach the page this way.
ServicePassport IdentificationSheetWidget::Passport() const {
    ServicePassport p = sheet_.passport;
    p.eRegType = Utf8(eRegType_->text());
    p.eRegNum = Utf8(eRegNum_->text());
    p.eRegYear = Utf8(eRegYear_->text());
    p.eRegProd = Utf8(eRegProd_->text());
    p.eRegSetupName = Utf8(eRegSetupName_->text());
    p.eMarka = Utf8(eMarka_->text());
    p.eNumber = Utf8(eNumber_->text());
    p.eYear = Utf8(eYear_->text());
    p.eProd = Utf8(eProd_->text());
    p.eOwner = Utf8(eOwner_->text());
    p.eGroup = Utf8(eGroup_->text());
    p.eEnter = Utf8(eEnter_->text());
    p.eSrok = Utf8(eSrok_->text());
    p.installerName = Utf8(installerName_->text());
    p.installerWorkplace = Utf8(installerWorkplace_->text());
    p.installerCertificate = Utf8(installerCertificate_->text());
    p.installerCertificateValidity = Utf8(installerValidity_->text());
    return p;
}

// Both decisions use the stored day, not the one just accepted into sheet_.passport, so entering a
// date does not show or hide the group before the page is written. The second also looks at the
// current field texts, which is why the installer fields call this on each change.
void IdentificationSheetWidget::UpdateInstaller() {
    installer_->setVisible(InstallerGroupShown(storedSetupDay_));
    eRegSetup_->setReadOnly(!InstallationDateEditable(storedSetupDay_, Passport()));
}

// Gives no value for a text that is not a date, after warning the user, so callers just return
// without a message of their own.
std::optional<std::int32_t> IdentificationSheetWidget::TypedDay(const QString& text) {
    const auto date = ParseShortDate(Utf8(text), host_.locale());
    if (!date) {
        host_.Warn(QString::fromUtf8(kNonExistentDateMessage));
        return std::nullopt;
    }
    return DayNumberFromDate(*date);
}

// Formats the accepted day by the locale, so the field shows one form however it was typed; the
// typed text stands in if the day cannot be formatted.
std::string IdentificationSheetWidget::DateText(std::int32_t day, const QString& typed) const {
    const Outcome<std::string> shown = DayNumberText(day, host_.locale());
    return shown ? shown.value() : Utf8(typed);
}

// A changed date is put back at once and shown again only when accepted: a message box takes
// the focus, which finishes the editing a second time.
void IdentificationSheetWidget::OtkDateEdited() {
    const QString typed = eOTK_Setup_->text().trimmed();
    // This also ends the second, nested call: the field then holds the restored text, which equals
    // sheet_.eOTK_Setup.
    if (typed == Q(sheet_.eOTK_Setup))
        return;
    eOTK_Setup_->setText(Q(sheet_.eOTK_Setup));
    // The name is asked for at each edit, so a change of adjuster counts at once. Without a
    // callback the check gets an empty name.
    const QString adjuster = adjusterName_ ? adjusterName_() : QString();
    if (!OtkDateAcceptable(EditorProgram::ServiceTool, Utf8(adjuster), otkNames_))
        return;
    const std::optional<std::int32_t> day = TypedDay(typed);
    if (!day)
        return;
    // The day goes into the page, while the text is what the next edit is compared with, so the
    // two must change together. Setting the field from code does not emit editingFinished.
    sheet_.passport.otkSetupDay = *day;
    sheet_.eOTK_Setup = DateText(*day, typed);
    eOTK_Setup_->setText(Q(sheet_.eOTK_Setup));
}

void IdentificationSheetWidget::InstallationDateEdited() {
    const QString typed = eRegSetup_->text().trimmed();
    // A locked field is left alone, as is an unchanged date, before anything is parsed or warned
    // about.
    if (eRegSetup_->isReadOnly() || typed == Q(sheet_.eRegSetup))
        return;
    eRegSetup_->setText(Q(sheet_.eRegSetup));
    const std::optional<std::int32_t> day = TypedDay(typed);
    if (!day)
        return;
    // Passport() supplies the installer fields as they are now and the ОТК day from sheet_, so an
    // ОТК date accepted a moment ago counts even before it is written.
    if (!DeviceInstallationDateAcceptable(Passport(), *day)) {
        host_.Warn(QString::fromUtf8(kInstallerFieldsMessage));
        return;
    }
    // storedSetupDay_ is left unchanged: until Write succeeds, UpdateInstaller goes on judging by
    // the day the device holds.
    sheet_.passport.regSetupDay = *day;
    sheet_.eRegSetup = DateText(*day, typed);
    eRegSetup_->setText(Q(sheet_.eRegSetup));
    host_.SendLabel(QStringLiteral("WiFiRegDateSet"));
}

void IdentificationSheetWidget::ClearInstallation() {
    if (!factoryMode_)
        return;
    // Takes over the typed texts first, because Put rewrites all the fields from sheet_ and would
    // otherwise discard unsaved edits.
    sheet_.passport = Passport();
    // The qualifier is needed: the member of the same name hides the free function.
    kovl::ClearInstallation(sheet_);
    // Set before Put, so the installer group and the lock on the date follow the cleared state at
    // once. The device itself keeps its date until Write.
    storedSetupDay_ = 0;
    Put();
}

void IdentificationSheetWidget::Write() {
    // Before the first successful Load the fields and sheet_ hold nothing from the device, and a
    // write would replace its passport with blanks.
    if (!loaded_)
        return;
    host_.SendLabel(QStringLiteral("WiFiIndentWrite"));
    if (!host_.link().ConfirmWrite(host_.dialogParent()))
        return;
    PageBytes page{};
    // The page is built in a local buffer with the shared page 6 as input, so a failed assembly
    // shows its message and leaves the shared copy untouched.
    const Status built =
        AssembleDeviceIdentificationPage(Passport(), host_.blocks().page6, host_.locale(), page);
    if (!built) {
        host_.Warn(Q(built.message()));
        return;
    }
    // The page is captured by copy, since the callback may run after Write has returned. The
    // shared copy is replaced only after a successful write, so a failure leaves the last known
    // contents.
    host_.link().WriteBlock(kIdentificationPage, page, this, [this, page](const Status& written) {
        if (!host_.WriteDone(written))
            return;
        host_.blocks().page6 = page;
        sheet_.passport = Passport();
        // The accepted installation day now counts as stored, so the installer group and the
        // date's lock are worked out again.
        storedSetupDay_ = sheet_.passport.regSetupDay;
        UpdateInstaller();
    });
}

} // namespace kovl
