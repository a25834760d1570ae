/*
 * Keeps a row of check boxes in step with the operation requests stored in the service page of the
 * image, next to the clock fields and the two save buttons. A click changes the stored request,
 * sends a monitor label and updates which groups may be edited; a full new reading or showing the
 * page runs the other way, from image to boxes. The program box also mirrors a selection held by
 * the session, and syncing_ marks the changes this page makes there itself, so their echo is
 * ignored.
 */
#include "workstation/pages/operations_page.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <utility>
#include <vector>

#include "analysis/session.h"
#include "config/widgets/tab_order.h"
#include "model/recorder_image.h"
#include "model/service_page.h"
#include "qtui/text_conversion.h"
#include "workstation/pages/group_colouring.h"
#include "workstation/session_model.h"

namespace kovl {
namespace {

// The enumerator's value is used directly as the index into boxes_, so a new operation needs a
// slot there as well as an entry in kServiceOperationBoxes.
std::size_t IndexOf(ServiceOperation operation) {
    return static_cast<std::size_t>(operation);
}

// Only the two bytes of the requested operations change.
void StoreRequested(SessionModel& session, const PageBuffer& page) {
    // Both bytes are written as one run starting at kRequestedOperationsOffset, so the copy has to
    // lie directly behind the first byte. Other changes made to the passed page are not stored.
    const Outcome<PageRange> stored = session.ApplyEdit(
        {ImageEdit{kServicePage,
                   kRequestedOperationsOffset,
                   {page[kRequestedOperationsOffset], page[kRequestedOperationsCopyOffset]}}});
    // Two bytes of page 7 always lie inside the image.
    Q_ASSERT(stored.ok());
    (void)stored;
}

} // namespace

OperationsPage::OperationsPage(SessionModel& session, QAction* pkrSave, Options options,
                               std::function<void(const QString&)> sendLabel,
                               std::function<bool()> correctNormalisation, QWidget* parent)
    : QWidget(parent), session_(session), sendLabel_(std::move(sendLabel)),
      correctNormalisation_(std::move(correctNormalisation)) {
    setObjectName(QStringLiteral("tsOperations"));

    auto* operations = new QGroupBox;
    operations->setObjectName(QStringLiteral("gbOperations"));
    auto* boxes = new QVBoxLayout(operations);
    for (const ServiceOperationBox& entry : kServiceOperationBoxes) {
        auto* check = new QCheckBox(Q(entry.caption));
        check->setObjectName(Q(entry.control));
        boxes->addWidget(check);
        boxes_[IndexOf(entry.operation)] = check;
        const ServiceOperation operation = entry.operation;
        // clicked comes from the operator, not from setChecked(), so boxes set by code do not run
        // BoxClicked unless it is called explicitly.
        connect(check, &QCheckBox::clicked, this,
                [this, operation](bool checked) { BoxClicked(operation, checked); });
    }
    // A hidden box still takes part in every loop over the boxes: it follows the image and is
    // counted by checks().
    box(ServiceOperation::Erase)->setVisible(options.showErase);

    clock_ = new QGroupBox(QStringLiteral(" Часы реального времени "));
    clock_->setObjectName(QStringLiteral("gbRTC"));
    auto* clockFields = new QFormLayout(clock_);
    rtcTime_ = new QTimeEdit;
    rtcTime_->setObjectName(QStringLiteral("RTCTime"));
    rtcTime_->setDisplayFormat(QStringLiteral("HH:mm"));
    rtcDate_ = new QDateEdit;
    rtcDate_->setObjectName(QStringLiteral("RTCDate"));
    rtcDate_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    rtcDate_->setCalendarPopup(true);
    // The recorder keeps the year of the century.
    rtcDate_->setDateRange(QDate(2000, 1, 1), QDate(2099, 12, 31));
    auto* timeLabel = new QLabel(QStringLiteral("Время:"));
    timeLabel->setBuddy(rtcTime_);
    auto* dateLabel = new QLabel(QStringLiteral("Дата:"));
    dateLabel->setBuddy(rtcDate_);
    rtcTime_->setAccessibleName(QStringLiteral("Время часов реального времени"));
    rtcDate_->setAccessibleName(QStringLiteral("Дата часов реального времени"));
    clockFields->addRow(timeLabel, rtcTime_);
    clockFields->addRow(dateLabel, rtcDate_);

    pkrSave_ = new QPushButton(pkrSave->text());
    pkrSave_->setObjectName(QStringLiteral("bPkrSave"));
    pkrSave_->setToolTip(pkrSave->toolTip());
    pkrSave_->setEnabled(pkrSave->isEnabled());
    connect(pkrSave_, &QPushButton::clicked, pkrSave, &QAction::trigger);
    // The button copies the action's state instead of owning one, so whoever enables or renames
    // the action changes the button too. The button is the context object, which ends the
    // connection when it is destroyed.
    connect(pkrSave, &QAction::changed, pkrSave_, [this, pkrSave] {
        pkrSave_->setEnabled(pkrSave->isEnabled());
        pkrSave_->setText(pkrSave->text());
    });
    saveToFile_ = new QPushButton(QStringLiteral("Записать в файл"));
    saveToFile_->setObjectName(QStringLiteral("bSaveToFile"));
    saveToFile_->setVisible(options.showSaveToFile);
    connect(saveToFile_, &QPushButton::clicked, this, &OperationsPage::saveToFileRequested);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(pkrSave_);
    buttons->addWidget(saveToFile_);
    buttons->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(operations);
    top->addWidget(clock_);
    top->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addStretch();
    ChainTabOrder(this);

    connect(&session_, &SessionModel::programParametersSelectedChanged, this,
            &OperationsPage::ProgramSelectionChanged);
    // A new reading brings its own requests: the boxes follow them at once, so the editors
    // never stay open on a reading that does not ask for new parameters.
    connect(&session_, &SessionModel::imageChanged, this, [this](int first, int count) {
        // Only a change that covers all pages counts as a new reading. An edit of one page, such
        // as this page's own two bytes, leaves the boxes alone.
        if (first == 0 && count == static_cast<int>(kPageCount))
            ShowFromImage();
    });
    SetClockToNow();
    // Nobody can be connected to passportEditableChanged yet, so this call only sets the clock
    // group; receivers hear the state from later calls.
    UpdateGroups();
}

QCheckBox* OperationsPage::box(ServiceOperation operation) const {
    return boxes_[IndexOf(operation)];
}

// The boxes themselves are the state: the set is built from them at each call, so there is no
// second copy to keep in step.
ServiceOperationChecks OperationsPage::checks() const {
    ServiceOperationChecks checks;
    for (const ServiceOperationBox& entry : kServiceOperationBoxes)
        checks.Set(entry.operation, box(entry.operation)->isChecked());
    return checks;
}

CivilDate OperationsPage::clockDate() const {
    const QDate date = rtcDate_->date();
    return CivilDate{date.year(), date.month(), date.day()};
}

int OperationsPage::clockHour() const {
    return rtcTime_->time().hour();
}

int OperationsPage::clockMinute() const {
    return rtcTime_->time().minute();
}

// A box already checked is left alone, so repeating the shortcut neither clears it nor asks for
// the normalisation again. Otherwise this goes the same way as a click, and the normalisation can
// still be refused.
void OperationsPage::CheckOperation(ServiceOperation operation) {
    if (box(operation)->isChecked())
        return;
    SetBoxQuietly(operation, true);
    BoxClicked(operation, true);
}

// Clears box by box first, so each operation that was checked sends its own label, then clears the
// request in the page as a whole. The second step also runs when no box was checked. Its page copy
// is taken after the loop and so includes the bits just stored.
void OperationsPage::ClearOperations() {
    for (const ServiceOperationBox& entry : kServiceOperationBoxes) {
        if (!box(entry.operation)->isChecked())
            continue;
        SetBoxQuietly(entry.operation, false);
        StoreBit(entry.operation, false);
    }
    PageBuffer page = session_.CopyOfPage(kServicePage);
    ServiceOperationChecks cleared;
    ClearServiceOperations(page, cleared);
    StoreRequested(session_, page);
    syncing_ = true;
    session_.SetProgramParametersSelected(false);
    syncing_ = false;
    UpdateGroups();
}

void OperationsPage::BoxClicked(ServiceOperation operation, bool checked) {
    // Checking the normalisation needs the callback's consent, and having no callback counts as a
    // refusal. The box then goes back to unchecked, and the code below stores false and sends the
    // label for that, as for an unchecking click. Unchecking asks nothing.
    if (operation == ServiceOperation::Normalisation && checked) {
        const bool accepted = correctNormalisation_ && correctNormalisation_();
        if (!accepted) {
            SetBoxQuietly(operation, false);
            checked = false;
        }
    }
    StoreBit(operation, checked);
    if (operation == ServiceOperation::Program) {
        // The session reports the change back to ProgramSelectionChanged; while syncing_ is set
        // that slot returns at once, so the bit is not stored and labelled twice.
        syncing_ = true;
        session_.SetProgramParametersSelected(checked);
        syncing_ = false;
    }
    UpdateGroups();
}

// Starts from a fresh copy of the page, so requests of the other operations are kept. The label is
// sent after the edit is stored.
void OperationsPage::StoreBit(ServiceOperation operation, bool checked) {
    PageBuffer page = session_.CopyOfPage(kServicePage);
    const std::string_view label = SelectOperation(page, operation, checked);
    StoreRequested(session_, page);
    if (sendLabel_)
        sendLabel_(Q(label));
}

void OperationsPage::SetBoxQuietly(ServiceOperation operation, bool checked) {
    // Blocks toggled and the other signals of this box for the length of the call; the blocker
    // restores the earlier state when it goes out of scope.
    const QSignalBlocker quiet(box(operation));
    box(operation)->setChecked(checked);
}

// Sets the boxes without StoreBit, so showing a reading neither alters the image nor sends labels.
// With no valid data the boxes stay as they are.
void OperationsPage::ShowFromImage() {
    if (!session_.valid())
        return;
    const ServiceOperationChecks shown = ShowServiceOperations(session_.image().page(kServicePage));
    for (const ServiceOperationBox& entry : kServiceOperationBoxes)
        SetBoxQuietly(entry.operation, shown.Checked(entry.operation));
    syncing_ = true;
    session_.SetProgramParametersSelected(shown.chbProgram);
    syncing_ = false;
    UpdateGroups();
}

// An editor's apply or the Alt+click on "Режимы" selected the operation: the box is checked
// as if clicked, bit and label included.
void OperationsPage::ProgramSelectionChanged(bool selected) {
    // Two cases end here: the echo of a change this page made itself, and a selection the box
    // already shows.
    if (syncing_ || box(ServiceOperation::Program)->isChecked() == selected)
        return;
    SetBoxQuietly(ServiceOperation::Program, selected);
    StoreBit(ServiceOperation::Program, selected);
    UpdateGroups();
}

// Has to follow every change of the boxes, since they alone decide the groups. The signal goes out
// on each call, even when the state is the same, so receivers must accept repeats.
void OperationsPage::UpdateGroups() {
    const ServiceGroupStates states = GroupStatesOf(checks());
    EnableColoured(clock_, states.clockGroup);
    emit passportEditableChanged(states.passportGroups);
}

void OperationsPage::SetClockToNow() {
    // One reading of the clock serves both fields. Two readings around midnight could pair 23:59
    // with the next day's date.
    const QDateTime now = QDateTime::currentDateTime();
    rtcTime_->setTime(now.time());
    rtcDate_->setDate(now.date());
}

void OperationsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. Leaving here keeps a time the operator has already typed; switching to the page
    // from within the program sets the clock anew.
    if (event->spontaneous())
        return;
    SetClockToNow();
    ShowFromImage();
}

} // namespace kovl
