/*
 * Runs the modal dialog in which a connected limiter's settings are read, edited and written back.
 * The constructor puts the sheets into a stack behind an empty page; they reach the dialog as an
 * EditorHost, the options sheet by way of OptionsEditing, and so share one link, one DeviceBlocks
 * and one handling of read and write results. A block button asks its sheet to load, while
 * ReadDone() and WriteDone() turn each result into a caption, a warning or a cleared window.
 * Stop() disables the controls once the link is lost, and the next Open() enables them again.
 */
#include "wifitool/parameter_editor.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "config/widgets/form_fields.h"
#include "config/widgets/tab_order.h"
#include "model/service_page.h"
#include "qtui/failure_text.h"
#include "qtui/prompt.h"
#include "qtui/scrolled_form.h"
#include "qtui/text_conversion.h"
#include "wifitool/block_link.h"
#include "wifitool/clock_sheet.h"
#include "wifitool/device_blocks.h"
#include "wifitool/device_session.h"
#include "wifitool/exchange_captions.h"
#include "wifitool/identification_sheet_widget.h"
#include "wifitool/information_sheet.h"
#include "wifitool/message_boxes.h"
#include "wifitool/modes_sheet.h"
#include "wifitool/normalisation_sheet.h"
#include "wifitool/options_editing.h"
#include "wifitool/options_sheet.h"
#include "wifitool/sheet_widgets.h"
#include "wifitool/window_placement.h"

namespace kovl {

namespace {

// Available width in pixels from which the dialog is no longer maximised: 1366 is maximised, 1600
// is not.
constexpr int kWideScreen = 1600;

// The accessible name is given apart from the caption because captions here carry line breaks or
// padding spaces that a screen reader should not get.
QPushButton* BlockButton(const char* name, const QString& text, const QString& accessibleName) {
    QPushButton* button = NewButton(name, text);
    button->setAccessibleName(accessibleName);
    return button;
}

// The four service records of page 7 (offsets 42, 5, 79, 116) in the order of the fields.
struct LastOperation {
    // Object name of the field, not a text for the user.
    const char* name;
    const char* caption;
};
// The order is a contract with the records array in ReadLastOperations(), which is matched by
// index. An entry added here needs a record there too, or the loop would run past that array.
constexpr LastOperation kLastOperations[] = {
    {"eIdentChange", "Изменение идентификационной информации"},
    {"eClockSet", "Установка часов регистратора параметров"},
    {"eProgramChange", "Изменение программы микроконтроллера"},
    {"eNormirChange", "Изменение значений нормировки датчиков"},
};

} // namespace

// The link and the blocks are kept by reference, so both must outlive the dialog. The setup is
// moved into setup_ first; the body has to read setup_, never the moved-from parameter.
ParameterEditor::ParameterEditor(BlockLink& link, DeviceBlocks& blocks, ParameterEditorSetup setup,
                                 LabelSink labels, QWidget* parent)
    : QDialog(parent), link_(link), blocks_(blocks), setup_(std::move(setup)),
      labels_(std::move(labels)) {
    setObjectName(QStringLiteral("parameterEditor"));
    setWindowTitle(QString::fromUtf8(kEditorInitialCaption));
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    // Comes before the sheets because the normalisation and options sheets both take a reference
    // to this one object and so work on the same edits.
    optionsEditing_ = new OptionsEditing(*this, this);
    identification_ = new IdentificationSheetWidget(*this, setup_.factoryMode, setup_.otkNames,
                                                    setup_.adjusterName);
    modes_ = new ModesSheet(*this);
    normalisation_ = new NormalisationSheet(*this, *optionsEditing_);
    clock_ = new ClockSheet(*this);
    options_ = new OptionsSheet(*optionsEditing_, setup_.factoryMode);
    information_ = new InformationSheet(*this, setup_.programFolder);

    sheets_ = new QStackedWidget;
    sheets_->setObjectName(QStringLiteral("sheets"));
    // The first page added to a QStackedWidget becomes the current one, so a new dialog starts
    // with no sheet.
    blank_ = new QWidget;
    sheets_->addWidget(blank_);
    sheets_->addWidget(ScrolledForm(identification_));
    sheets_->addWidget(modes_);
    sheets_->addWidget(normalisation_);
    sheets_->addWidget(ScrolledForm(clock_));
    sheets_->addWidget(options_);
    sheets_->addWidget(information_);

    auto* top = new QHBoxLayout;
    top->addWidget(BuildButtons());
    top->addWidget(sheets_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(BuildLastOperations());
    // Run after both button areas and the sheets are in the layout, so that the whole tree of
    // widgets is there to be walked.
    ChainTabOrder(this);
    NoDefaultButtons(this);
    // A loss while the dialog is hidden needs no action, since Open() sets the enabled state anew.
    // Passing this as context drops the connection when the dialog is destroyed.
    connect(&link_.session(), &DeviceSession::linkWasLost, this, [this] {
        if (isVisible())
            Stop();
    });
}

ParameterEditor::~ParameterEditor() = default;

QWidget* ParameterEditor::BuildButtons() {
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("blockButtons"));
    // Keeping the container lets Stop() and Open() switch the whole column with one call.
    blockButtons_ = column;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    // The captions break where the device's program breaks them.
    auto* identification =
        BlockButton("identificationButton", QStringLiteral("Идентификационная \nинформация"),
                    QStringLiteral("Идентификационная информация"));
    auto* modes = BlockButton("modesButton", QStringLiteral("Режимы \nработы крана"),
                              QStringLiteral("Режимы работы крана"));
    auto* normalisation =
        BlockButton("normalisationButton", QStringLiteral("Нормировки \nи настройки"),
                    QStringLiteral("Нормировки и настройки"));
    auto* clock = BlockButton("clockButton", QStringLiteral("Настройка часов"),
                              QStringLiteral("Настройка часов"));
    auto* options = BlockButton("optionsButton", QStringLiteral("Глобальные настройки"),
                                QStringLiteral("Глобальные настройки"));
    informationButton_ =
        BlockButton("informationButton", QStringLiteral("Информация об ограничителе"),
                    QStringLiteral("Информация об ограничителе"));
    // Hidden rather than left out, so the pointer is valid in both modes; ShowInformation() checks
    // the mode again.
    informationButton_->setVisible(setup_.factoryMode);
    for (QPushButton* button :
         {identification, modes, normalisation, clock, options, informationButton_}) {
        // Room for two lines of text plus 14 pixels, so one-line and two-line captions get the
        // same minimum: a font height of 16 gives 46.
        button->setMinimumHeight(2 * button->fontMetrics().height() + 14);
        layout->addWidget(button);
    }
    layout->addStretch(1);

    connect(identification, &QPushButton::clicked, this, &ParameterEditor::ShowIdentification);
    connect(modes, &QPushButton::clicked, this, &ParameterEditor::ShowModes);
    connect(normalisation, &QPushButton::clicked, this, &ParameterEditor::ShowNormalisation);
    connect(clock, &QPushButton::clicked, this, &ParameterEditor::ShowClock);
    connect(options, &QPushButton::clicked, this, &ParameterEditor::ShowOptions);
    connect(informationButton_, &QPushButton::clicked, this, &ParameterEditor::ShowInformation);
    return column;
}

// Lays the fields out in two caption-and-field pairs per row under a button that spans all four
// columns, and collects them in lastOperations_ for filling and clearing.
QWidget* ParameterEditor::BuildLastOperations() {
    auto* group = new QWidget;
    group->setObjectName(QStringLiteral("lastOperations"));
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(0, 0, 0, 0);
    const QString caption = QStringLiteral(" Информация о последних произведенных операциях ");
    auto* read = BlockButton("lastOperationsButton", caption, caption.trimmed());
    lastOperationsButton_ = read;
    grid->addWidget(read, 0, 0, 1, 4);
    int index = 0;
    for (const LastOperation& operation : kLastOperations) {
        QLineEdit* field = ShownField(operation.name, QString());
        // The sample stands for a long record, a date, a time and a full name, so that such a text
        // fits without scrolling.
        field->setMinimumWidth(field->fontMetrics().horizontalAdvance(
                                   QStringLiteral("00.00.2000  00:00 Ивановский Иван Иванович")) +
                               12);
        // Row 0 is the button's. Index 0 goes to row 1, columns 0 and 1; index 1 to row 1, columns
        // 2 and 3; index 2 starts row 2.
        const int row = 1 + index / 2;
        const int column = 2 * (index % 2);
        grid->addWidget(CaptionFor(field, QString::fromUtf8(operation.caption)), row, column);
        grid->addWidget(field, row, column + 1);
        lastOperations_.push_back(field);
        ++index;
    }
    // Only the field columns take up extra width; the captions keep theirs.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    connect(read, &QPushButton::clicked, this, &ParameterEditor::ReadLastOperations);
    return group;
}

// The same dialog is opened again and again, so everything an earlier showing may have left behind
// is reset first: the caption, the sheet and the controls disabled by Stop().
void ParameterEditor::Open() {
    setWindowTitle(QString::fromUtf8(kEditorInitialCaption));
    HideSheets();
    blockButtons_->setEnabled(true);
    lastOperationsButton_->setEnabled(true);
    sheets_->setEnabled(true);
    // Qt applies a change of modality only when a window is next shown, so this has to precede the
    // showing.
    setModal(true);
    // The mode editor is wide: a laptop's screen is given to it whole.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen reported the size cannot be compared, and the ordinary placement is
    // used.
    if (screen && screen->availableGeometry().width() < kWideScreen) {
        MaximiseOnScreen(*this);
    } else {
        FillMostOfScreen(*this);
        show();
    }
    raise();
    activateWindow();
    // Left to the end because the linkWasLost handler ignores a loss while the dialog is hidden.
    ReadLastOperations();
}

// Accepting, rejecting and closing the dialog all pass through here, so the clock sheet is stopped
// however the dialog ends.
void ParameterEditor::done(int result) {
    clock_->Stop();
    QDialog::done(result);
}

// The sink is optional; calling an empty std::function would throw.
void ParameterEditor::SendLabel(const QString& label) {
    if (labels_)
        labels_(label);
}

// Gives the sheet itself, not the scroll area around it, so callers can compare it with the sheet
// they know. For an unscrolled sheet the loop finds nothing and the page is the answer.
QWidget* ParameterEditor::currentSheet() const {
    QWidget* shown = sheets_->currentWidget();
    if (shown == blank_)
        return nullptr;
    // The scrolled sheets are inside their scroll areas.
    for (QWidget* sheet : std::initializer_list<QWidget*>{identification_, clock_})
        if (shown->isAncestorOf(sheet))
            return sheet;
    return shown;
}

// The reverse of currentSheet(): a page matches when it is the sheet or contains it. A sheet found
// in no page leaves the current page as it is.
void ParameterEditor::ShowSheet(QWidget* sheet) {
    for (int i = 0; i < sheets_->count(); ++i) {
        QWidget* page = sheets_->widget(i);
        if (page == sheet || page->isAncestorOf(sheet)) {
            sheets_->setCurrentIndex(i);
            return;
        }
    }
}

void ParameterEditor::HideSheets() {
    clock_->Stop();
    sheets_->setCurrentWidget(blank_);
}

void ParameterEditor::ClearLastOperations() {
    for (QLineEdit* field : lastOperations_)
        field->clear();
}

void ParameterEditor::Warn(const QString& text) {
    ShowWarning(this, QString::fromUtf8(kEditorCaption), text);
}

// Judges a finished read for the sheets; true means the block may be used. The order of the checks
// matters: a lost link is ruled out first, so that it brings no second message, and a checksum
// failure is told apart from a block that never came. An empty message or crcMessage means no box
// is shown.
bool ParameterEditor::ReadDone(const Status& read, const QString& message,
                               const QString& crcMessage) {
    if (read) {
        setWindowTitle(QString::fromUtf8(kEditorCaption));
        return true;
    }
    // The main window says it for every window.
    if (link_.session().linkLost())
        return false;
    if (read.kind() == FailureKind::Checksum) {
        // A garbled block cannot be shown, nor written from what it would have shown.
        HideSheets();
        setWindowTitle(
            DirectLinkCaption(Status(read.failure()), QString::fromUtf8(kEditorCaption)));
        ClearLastOperations();
        if (!crcMessage.isEmpty())
            Warn(crcMessage);
        return false;
    }
    // A block that did not come leaves what is shown as it was.
    if (!message.isEmpty())
        Warn(message);
    return false;
}

// Unlike a failed read, a failed write keeps the sheet and its edits on screen, so the user can
// try again. A checksum failure changes the caption as well as giving the warning.
bool ParameterEditor::WriteDone(const Status& written) {
    if (written)
        return true;
    if (link_.session().linkLost())
        return false;
    if (written.kind() == FailureKind::Checksum)
        setWindowTitle(DirectLinkCaption(written, QString::fromUtf8(kEditorCaption)));
    Warn(FailureText(written.failure()));
    return false;
}

// Disables the contents but not the dialog itself, so it can still be closed and the sheet last
// shown stays readable.
void ParameterEditor::Stop() {
    clock_->ForgetDevice();
    blockButtons_->setEnabled(false);
    lastOperationsButton_->setEnabled(false);
    sheets_->setEnabled(false);
}

void ParameterEditor::DisableModeWrite() {
    modes_->writeButton()->setEnabled(false);
}

// Reports a failure without a message box, since it also runs by itself at every opening: the
// fields are emptied, and only a checksum failure changes the caption.
void ParameterEditor::ReadLastOperations() {
    link_.ReadBlock(kServicePage, this, [this](const Outcome<PageBytes>& read) {
        if (!read) {
            // The fields never keep the records of another reading.
            ClearLastOperations();
            if (read.kind() == FailureKind::Checksum)
                setWindowTitle(
                    DirectLinkCaption(Status(read.failure()), QString::fromUtf8(kEditorCaption)));
            return;
        }
        setWindowTitle(QString::fromUtf8(kEditorCaption));
        // The raw page goes into the shared blocks before it is decoded, so whoever reads page7
        // later sees the same bytes as these fields show.
        blocks_.page7 = read.value();
        const ServicePage page = DecodeServicePage(blocks_.page7);
        // Same order as kLastOperations: index 1 puts clockSetting into the field eClockSet.
        const ServiceRecord* records[] = {&page.identificationChange, &page.clockSetting,
                                          &page.programChange, &page.normalisationChange};
        for (std::size_t i = 0; i < lastOperations_.size(); ++i)
            lastOperations_[i]->setText(Q(ServiceRecordText(*records[i])));
    });
}

void ParameterEditor::ShowIdentification() {
    identification_->Load();
}

void ParameterEditor::ShowModes() {
    modes_->Load();
}

void ParameterEditor::ShowNormalisation() {
    normalisation_->Load();
}

void ParameterEditor::ShowClock() {
    clock_->Start();
}

void ParameterEditor::ShowOptions() {
    // The sheet is shown from the callback, not after the call, so it does not come up ahead of
    // the data it edits.
    optionsEditing_->Read([this] { ShowSheet(options_); });
}

// The method is public and can be called without the button, so hiding the button alone would not
// keep it to the factory mode.
void ParameterEditor::ShowInformation() {
    if (setup_.factoryMode)
        information_->Load();
}

} // namespace kovl
