/*
 * Edits the sensor table in a working form, form_, and passes it on to the caller's rows and page
 * only in Accept. Run lends those targets for one modal pass and builds the form. The handlers
 * share a pattern: take the field texts into form_, let a function of the form work on it, then
 * redraw list and fields from it with ShowRows and ShowForm. The flags showing_ and leaving_ keep
 * redrawing and messages from setting off the same handlers again.
 */
#include "workstation/dialogs/normalisation_correction_dialog.h"

#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>
#include <string>
#include <utility>

#include "config/number_text.h"
#include "config/widgets/number_keys.h"
#include "qtui/prompt.h"
#include "qtui/text_conversion.h"

namespace kovl {
namespace {

// Made without a parent; the form layout that takes the field gives it to its group box.
QLineEdit* Field(const char* name, const QString& accessibleName) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAccessibleName(accessibleName);
    return edit;
}

QLabel* Caption(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

} // namespace

NormalisationCorrectionDialog::NormalisationCorrectionDialog(LocaleFormat locale, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      locale_(std::move(locale)) {
    setObjectName(QStringLiteral("TfNormir"));
    setWindowTitle(Q(kNormirCaption));

    auto* listGroup = new QGroupBox(QStringLiteral(" Список датчиков "));
    lvSens = new QTreeWidget;
    lvSens->setObjectName(QStringLiteral("lvSens"));
    lvSens->setAccessibleName(QStringLiteral("Список датчиков"));
    lvSens->setHeaderLabels({QStringLiteral("Режим"), QStringLiteral("Датчик"),
                             QStringLiteral("Qо"), QStringLiteral("Qном")});
    lvSens->setRootIsDecorated(false);
    lvSens->setUniformRowHeights(true);
    lvSens->setSelectionMode(QAbstractItemView::SingleSelection);
    lvSens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvSens->setAllColumnsShowFocus(true);
    // The items are created once and empty, so ShowRows can fill them by index without adding or
    // removing any.
    for (std::size_t row = 0; row < kNormirRowCount; ++row)
        new QTreeWidgetItem(lvSens);
    // All sixteen rows and four columns in view: no scrolling to find a sensor.
    lvSens->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lvSens->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lvSens->header()->setStretchLastSection(false);
    const QFontMetrics metrics = lvSens->fontMetrics();
    // Widths are measured on sample texts in the list's own font, so they follow a larger font; 24
    // pixels are added for margins.
    const int wide = metrics.horizontalAdvance(QStringLiteral("Режим №4")) + 24;
    const int narrow = metrics.horizontalAdvance(QStringLiteral("-32768")) + 24;
    lvSens->setColumnWidth(0, wide);
    lvSens->setColumnWidth(1, wide);
    lvSens->setColumnWidth(2, narrow);
    lvSens->setColumnWidth(3, narrow);
    // A hint of 0 or less gives no usable height; the font height plus 4 then stands in, because
    // the fixed size below needs a positive one.
    const int rowHeight =
        lvSens->sizeHintForRow(0) > 0 ? lvSens->sizeHintForRow(0) : metrics.height() + 4;
    // With the scroll bars off, the size must hold everything. For wide 80, narrow 64 and a frame
    // of 1 the width is 160 + 128 + 2 + 4 = 294; a header of 24 and sixteen rows of 18 give a
    // height of 24 + 288 + 2 + 4 = 318.
    lvSens->setFixedSize(2 * wide + 2 * narrow + 2 * lvSens->frameWidth() + 4,
                         lvSens->header()->sizeHint().height() +
                             static_cast<int>(kNormirRowCount) * rowHeight +
                             2 * lvSens->frameWidth() + 4);
    auto* listLayout = new QVBoxLayout(listGroup);
    listLayout->addWidget(lvSens);

    auto* correction = new QGroupBox(QStringLiteral(" Коррекция "));
    eSensor = Field("eSensor", QStringLiteral("Датчик"));
    eSensor->setReadOnly(true);
    eSensor->setMinimumWidth(200);
    eQo = Field("eQo", QStringLiteral("Qо"));
    eQo->setToolTip(QStringLiteral("Значение нормировки \"нуля\""));
    eQnom = Field("eQnom", QStringLiteral("Qном"));
    eQnom->setToolTip(QStringLiteral("Значение нормировки \"номинала\""));
    auto* correctionFields = new QFormLayout(correction);
    correctionFields->addRow(Caption(QStringLiteral("Датчик:"), eSensor), eSensor);
    correctionFields->addRow(Caption(QStringLiteral("Qо:"), eQo), eQo);
    correctionFields->addRow(Caption(QStringLiteral("Qном:"), eQnom), eQnom);

    auto* scaling = new QGroupBox(QStringLiteral(" Нормировка "));
    eNom = Field("eNom", QStringLiteral("Номинальное значение"));
    eReal = Field("eReal", QStringLiteral("Реальное значение"));
    sbScale = new QPushButton(QStringLiteral("Расчет Qном"));
    sbScale->setObjectName(QStringLiteral("sbScale"));
    sbScale->setToolTip(QStringLiteral("Выполнить расчет Qном"));
    sbScale->setAccessibleName(QStringLiteral("Выполнить расчет Qном"));
    sbScale->setAutoDefault(false);
    auto* scalingFields = new QFormLayout(scaling);
    scalingFields->addRow(Caption(QStringLiteral("Номинальное значение"), eNom), eNom);
    scalingFields->addRow(Caption(QStringLiteral("Реальное значение"), eReal), eReal);
    scalingFields->addRow(sbScale);

    bbUpdate = new QPushButton(QStringLiteral("Ввод"));
    bbUpdate->setObjectName(QStringLiteral("bbUpdate"));
    bbUpdate->setDefault(true);
    bbCancel = new QPushButton(QStringLiteral("Отмена"));
    bbCancel->setObjectName(QStringLiteral("bbCancel"));
    bbCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbUpdate);
    buttons->addWidget(bbCancel);

    auto* right = new QVBoxLayout;
    right->addWidget(correction);
    right->addWidget(scaling);
    right->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addWidget(listGroup, 1);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(lvSens, eSensor);
    setTabOrder(eSensor, eQo);
    setTabOrder(eQo, eQnom);
    setTabOrder(eQnom, eNom);
    setTabOrder(eNom, eReal);
    setTabOrder(eReal, sbScale);
    setTabOrder(sbScale, bbUpdate);
    setTabOrder(bbUpdate, bbCancel);

    // Whole converter counts in eQo, eQnom; tonnes with the locale's separator in eNom, eReal.
    FilterNumberKeys(eQo, locale_, {TypedKeys::Digits});
    FilterNumberKeys(eQnom, locale_, {TypedKeys::Digits});
    FilterNumberKeys(eNom, locale_, {TypedKeys::Number});
    FilterNumberKeys(eReal, locale_, {TypedKeys::Number});

    connect(lvSens, &QTreeWidget::currentItemChanged, this,
            &NormalisationCorrectionDialog::RowSelected);
    connect(eQo, &QLineEdit::editingFinished, this, [this] { LeaveValue(); });
    connect(eQnom, &QLineEdit::editingFinished, this, [this] { LeaveValue(); });
    // textEdited comes from typing and not from setText, so ShowForm can write these fields
    // without echoing into form_.
    connect(eNom, &QLineEdit::textEdited, this,
            [this](const QString& text) { form_.eNom = Utf8(text); });
    connect(eReal, &QLineEdit::textEdited, this,
            [this](const QString& text) { form_.eReal = Utf8(text); });
    connect(sbScale, &QPushButton::clicked, this, &NormalisationCorrectionDialog::Recompute);
    connect(bbUpdate, &QPushButton::clicked, this, &NormalisationCorrectionDialog::Accept);
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Runs one modal pass over the caller's rows and page, which must stay alive until it returns. The
// result is true only when Accept got through AcceptNormir; Отмена and Escape give false.
bool NormalisationCorrectionDialog::Run(CalibrationRows& lvCalibr,
                                        const NormirNominalSource& source, MutableBytes page0) {
    rows_ = &lvCalibr;
    page0_ = page0;
    source_ = source;
    // Built anew on each call, so edits left in form_ by a cancelled pass do not come back.
    form_ = ShowNormir(lvCalibr, source_, locale_);
    ShowRows();
    ShowForm();
    lvSens->setFocus(Qt::OtherFocusReason);
    const bool accepted = exec() == QDialog::Accepted;
    // The borrowed targets are let go after the pass, so nothing can write to them later; Accept
    // returns at once while rows_ is null.
    rows_ = nullptr;
    page0_ = {};
    return accepted;
}

void NormalisationCorrectionDialog::ShowRows() {
    // setCurrentItem below emits currentItemChanged at once. Without the flag that would run
    // RowSelected and select the row again in the form that is just being shown.
    showing_ = true;
    for (std::size_t row = 0; row < kNormirRowCount; ++row) {
        QTreeWidgetItem* item = lvSens->topLevelItem(static_cast<int>(row));
        const NormirRow& source = form_.lvSens[row];
        item->setText(0, Q(source.mode));
        item->setText(1, Q(source.sensor));
        item->setText(2, Q(source.qo));
        item->setText(3, Q(source.qnom));
    }
    // A negative value means that no row is selected; the list's current item is then left alone.
    if (form_.selected >= 0)
        lvSens->setCurrentItem(lvSens->topLevelItem(form_.selected));
    showing_ = false;
}

// Needs no guard like the one in ShowRows: setText raises neither textEdited nor editingFinished,
// the signals these fields are connected to.
void NormalisationCorrectionDialog::ShowForm() {
    eSensor->setText(Q(form_.eSensor));
    eQo->setText(Q(form_.eQo));
    eQnom->setText(Q(form_.eQnom));
    eNom->setText(Q(form_.eNom));
    eReal->setText(Q(form_.eReal));
    sbScale->setEnabled(form_.sbScaleEnabled);
}

void NormalisationCorrectionDialog::RowSelected() {
    if (showing_)
        return;
    // Gives -1 when the list has no current item, which the next check turns away.
    const int row = lvSens->indexOfTopLevelItem(lvSens->currentItem());
    if (row < 0)
        return;
    // A click on the list first takes the focus from eQo or eQnom, so LeaveValue has dealt with
    // their texts for the old row before the selection moves here.
    SelectNormirRow(form_, static_cast<std::size_t>(row), source_, locale_);
    ShowForm();
}

// Leaving eQo or eQnom (or Enter in them): both values into the selected row. False when they
// were refused and put back.
bool NormalisationCorrectionDialog::LeaveValue() {
    // A field left because the dialog closed (Escape) has nothing more to say.
    if (leaving_ || !isVisible())
        return true;
    // The message box can take the focus from the field, which emits editingFinished once more.
    // The flag makes that nested call return at once, so a refusal is told only once and form_ is
    // not changed midway.
    leaving_ = true;
    // Only these two are read here; eNom and eReal reach form_ with each keystroke.
    form_.eQo = Utf8(eQo->text());
    form_.eQnom = Utf8(eQnom->text());
    const Status stored = LeaveNormirValue(form_);
    if (!stored)
        ShowFailure(this, Q(stored.message()));
    // Redrawn after success and refusal alike, so that list and fields show what form_ now holds.
    ShowRows();
    ShowForm();
    leaving_ = false;
    return stored.ok();
}

void NormalisationCorrectionDialog::Recompute() {
    // Typed texts in eQo and eQnom otherwise reach form_ only through LeaveValue. Reading all four
    // fields here makes the calculation start from what is on screen.
    form_.eQo = Utf8(eQo->text());
    form_.eQnom = Utf8(eQnom->text());
    form_.eNom = Utf8(eNom->text());
    form_.eReal = Utf8(eReal->text());
    // Works on form_ alone; the caller's rows are not passed in, so a calculation can still be
    // dropped with Отмена.
    RecomputeQnom(form_, locale_);
    ShowRows();
    ShowForm();
}

void NormalisationCorrectionDialog::Accept() {
    if (!rows_)
        return;
    // A value still being typed counts as left.
    if (form_.selected >= 0) {
        // Compares the fields with the texts stored for the selected row. If the row holds 120 and
        // eQo shows 125, LeaveValue runs first, and a refusal there keeps the dialog open; fields
        // equal to the row skip that step.
        const NormirRow& row = form_.lvSens[static_cast<std::size_t>(form_.selected)];
        if ((Utf8(eQo->text()) != row.qo || Utf8(eQnom->text()) != row.qnom) && !LeaveValue())
            return;
    }
    // The one place where the borrowed rows and page are handed on together with the form. On
    // failure the message is shown and the dialog stays open for another try.
    const Status accepted = AcceptNormir(form_, *rows_, page0_);
    if (!accepted) {
        ShowFailure(this, Q(accepted.message()));
        return;
    }
    accept();
}

} // namespace kovl
