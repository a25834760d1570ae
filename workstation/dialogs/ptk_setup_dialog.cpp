/*
 * Shows one PTK-2 board as a picture with live switches and contact blocks laid over it. SetBoard
 * chooses the board, showEvent loads its state into the widgets, and each click on a switch or on
 * the power contacts is written into setup_ at once. Closing therefore neither applies nor undoes
 * anything. If a label sink was given, it is told of every opening and closing.
 */
#include "workstation/dialogs/ptk_setup_dialog.h"

#include <QLabel>
#include <QPainter>
#include <QShowEvent>

#include "workstation/dialogs/ptk_board_picture.h"

namespace kovl {

namespace {

const QString kJumperHint =
    QStringLiteral("Переключение режима работы ПТК\n"
                   "Перемычка P2 установлена: обмен на скорости 38400 с контролем XOR\n"
                   "Перемычка P2 снята: обмен на скорости 19200 с контролем CRC8");

// Names the part and puts it at its place on the board, returning the pointer with its own type so
// it can go straight into a member.
template <class T> T* Place(T* part, const char* name, const QRect& where) {
    part->setObjectName(QString::fromLatin1(name));
    part->setGeometry(where);
    return part;
}

} // namespace

PtkSetupDialog::PtkSetupDialog(PtkSetup& setup, LabelSink sendLabel, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      setup_(setup), sendLabel_(std::move(sendLabel)) {
    setObjectName(QStringLiteral("TfPTK"));
    // There is no layout: with the window fixed at the picture's size, the picture's coordinates
    // serve directly as widget positions.
    setFixedSize(kPtkBoardSize);
    using Layout = PtkBoardLayout;
    Shape2 = Place(
        new PtkContacts(4, QStringLiteral("Контакты подключения тензо датчика (Канал №1)"), this),
        "Shape2", Layout::channel1Contacts);
    Shape1 = Place(
        new PtkContacts(4, QStringLiteral("Контакты подключения тензо датчика (Канал №2)"), this),
        "Shape1", Layout::channel2Contacts);
    A0 = Place(new PtkSwitch(QStringLiteral("A0"), QStringLiteral("Переключатель адреса А0"), this),
               "A0", Layout::Switch(0));
    A1 = Place(new PtkSwitch(QStringLiteral("A1"), QStringLiteral("Переключатель адреса А1"), this),
               "A1", Layout::Switch(1));
    N = Place(new PtkSwitch(QStringLiteral("N"),
                            QStringLiteral("Переключатель режима суммирование двух каналов"), this),
              "N", Layout::Switch(2));
    // Switch(3) starts at x = 362 + 40 * 3 = 482 and is 32 wide, so the last switch still ends
    // inside the switch block.
    M = Place(new PtkSwitch(QStringLiteral("M"),
                            QStringLiteral("Переключатель включения второго канала"), this),
              "M", Layout::Switch(3));
    Shape4 = Place(
        new PtkContacts(
            3,
            QStringLiteral("Подключение контактов питания \"+\", \"-\" и интерфейсной линии \"К\""),
            this),
        "Shape4", Layout::powerContacts);
    // A label without text, there to carry the hint over the jumper's place.
    Shape3 = Place(new QLabel(this), "Shape3", Layout::jumper);
    Shape3->setToolTip(kJumperHint);
    Shape3->setAccessibleName(QStringLiteral("Переключение режима работы ПТК"));
    Shape3->setAccessibleDescription(kJumperHint);

    // The switches first, as the address is what a board is set up for.
    setTabOrder(A0, A1);
    setTabOrder(A1, N);
    setTabOrder(N, M);
    setTabOrder(M, Shape2);
    setTabOrder(Shape2, Shape1);
    setTabOrder(Shape1, Shape4);

    // clicked, unlike toggled, is not emitted by setChecked. With toggled, loading a board in
    // showEvent would write back a mix of its switches and those of the board shown before.
    for (PtkSwitch* part : {A0, A1, N, M})
        connect(part, &PtkSwitch::clicked, this, &PtkSetupDialog::SwitchClicked);
    connect(Shape4, &PtkContacts::clicked, this, &PtkSetupDialog::PowerClicked);
    // The sensor contacts only toggle their picture (QAbstractButton does that by itself).
}

// Takes an index from 0 and ignores one out of range. Call it before showing: the widgets are
// loaded only in showEvent, while clicks go to whatever board_ is at that moment.
void PtkSetupDialog::SetBoard(std::size_t board) {
    if (board < kPtkBoardCount)
        board_ = board;
}

void PtkSetupDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, as on restoring a minimised window; they
    // must not reload the board or send the opening label again.
    if (event->spontaneous())
        return;
    // The title counts from 1 and the labels from 0: board_ 0 reads №1 here but sends PTK_SHOW0.
    setWindowTitle(QStringLiteral("ПЛАТА ПТК-2 №%1").arg(board_ + 1));
    const PtkSwitches switches = SwitchesOfBoard(setup_.boards[board_]);
    N->setChecked(switches.summing);
    M->setChecked(switches.secondChannel);
    A0->setChecked(switches.a0);
    A1->setChecked(switches.a1);
    // Follows M, so it has to come after M is set.
    ShowChannelContacts();
    if (sendLabel_)
        sendLabel_(QStringLiteral("PTK_SHOW%1").arg(board_));
    Shape4->setChecked(setup_.power[board_]);
    A0->setFocus();
}

void PtkSetupDialog::done(int result) {
    if (sendLabel_)
        sendLabel_(QStringLiteral("PTK_CLOSE%1").arg(board_));
    QDialog::done(result);
}

void PtkSetupDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintPtkBoard(painter, rect());
}

// Channel 1 is shown connected in every case, channel 2 only with M on. This also overrides
// whatever clicks on these contacts have toggled.
void PtkSetupDialog::ShowChannelContacts() {
    Shape1->setChecked(M->isChecked());
    Shape2->setChecked(true);
}

void PtkSetupDialog::SwitchClicked() {
    // Filled by position: address switches first, then summing, then the second channel.
    const PtkSwitches switches{A0->isChecked(), A1->isChecked(), N->isChecked(), M->isChecked()};
    ApplyBoardSwitches(setup_, board_, switches);
    ShowChannelContacts();
}

void PtkSetupDialog::PowerClicked() {
    // The button has toggled itself: filled now means powered.
    setup_.power[board_] = Shape4->isChecked();
    // Sent after the new state is stored, so a receiver reading setup_.power finds the current
    // value.
    emit powerChanged(board_);
}

} // namespace kovl
