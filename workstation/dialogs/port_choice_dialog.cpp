/*
 * Lets the operator pick one port from a list and returns its index. Ask drives it all: Fill makes
 * one radio entry per port, the modal loop runs, Take records the choice, and Empty removes the
 * entries again. The id of a radio button in choices_ equals the port's index in the vector, which
 * is how a click becomes the result.
 */
#include "workstation/dialogs/port_choice_dialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kovl {
namespace {

constexpr int kEntryHeight = 20;
constexpr int kExtraHeight = 17;

} // namespace

PortChoiceDialog::PortChoiceDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("TForm8"));
    const QString caption = QStringLiteral("Выбрать СОМ порт");
    setWindowTitle(caption);
    setAccessibleName(caption);

    // A frameless window has no title bar to hold it by: a raised frame shows its edge.
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);

    RadioGroup1 = new QGroupBox(caption, frame);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    entries_ = new QVBoxLayout(RadioGroup1);
    choices_ = new QButtonGroup(this);
    choices_->setExclusive(true);

    buttonPanel_ = new QWidget(frame);
    buttonPanel_->setObjectName(QStringLiteral("Panel1"));
    auto* buttons = new QHBoxLayout(buttonPanel_);
    buttons->setContentsMargins(0, 0, 0, 0);
    Button1 = new QPushButton(QStringLiteral("Выбрать"), buttonPanel_);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addStretch();

    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(RadioGroup1, 1);
    inner->addWidget(buttonPanel_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);

    connect(Button1, &QPushButton::clicked, this, &PortChoiceDialog::Take);
}

std::optional<std::size_t> PortChoiceDialog::Ask(const std::vector<std::string>& ports,
                                                 QWidget* anchor) {
    Fill(ports);
    // Forgets the pick of an earlier call; leaving with Escape bypasses Take and would otherwise
    // return that old index.
    chosen_.reset();
    // 20 pixels per entry, the button panel and 17 more; never less than the entries need,
    // so a large font does not cut them.
    const int wanted = kEntryHeight * static_cast<int>(ports.size()) +
                       buttonPanel_->sizeHint().height() + kExtraHeight;
    // Brings the window to the size of the new entries first, as width() below would otherwise
    // still be that of the previous list. Three ports ask for 3 * 20 + 17 = 77 pixels plus the
    // button panel.
    adjustSize();
    resize(std::max(width(), 220), std::max(wanted, minimumSizeHint().height()));
    if (anchor)
        move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    // Null when the list of ports is empty. Nothing is checked then, and the call returns no index
    // even if the button is pressed.
    if (QAbstractButton* first = choices_->button(0)) {
        first->setChecked(true);
        first->setFocus(Qt::OtherFocusReason);
    }
    exec();
    Empty();
    return chosen_;
}

void PortChoiceDialog::Fill(const std::vector<std::string>& ports) {
    Empty();
    int id = 0;
    for (const std::string& port : ports) {
        auto* entry = new QRadioButton(QString::fromStdString(port), RadioGroup1);
        entry->setObjectName(QStringLiteral("Port%1").arg(id));
        entries_->addWidget(entry);
        choices_->addButton(entry, id++);
    }
    // Chains the entries in order and ends at the button. They are created after Button1, so
    // without this they would follow it in the tab order.
    QWidget* previous = nullptr;
    for (QAbstractButton* entry : choices_->buttons()) {
        if (previous)
            setTabOrder(previous, entry);
        previous = entry;
    }
    if (previous)
        setTabOrder(previous, Button1);
}

// buttons() returns a list of its own, so taking buttons out of the group does not disturb the
// loop. Deleting at once, not later, also frees their place in the layout before Ask measures the
// window for new entries.
void PortChoiceDialog::Empty() {
    for (QAbstractButton* entry : choices_->buttons()) {
        choices_->removeButton(entry);
        delete entry;
    }
}

void PortChoiceDialog::Take() {
    // checkedId() is -1 when no entry is checked; chosen_ then stays empty.
    const int id = choices_->checkedId();
    if (id >= 0)
        chosen_ = static_cast<std::size_t>(id);
    accept();
}

} // namespace kovl
