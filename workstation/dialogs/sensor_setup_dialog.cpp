#include "workstation/dialogs/sensor_setup_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "workstation/dialogs/ptk_board_picture.h"
#include "workstation/dialogs/ptk_setup_dialog.h"

namespace kovl {

SensorSetupDialog::SensorSetupDialog(PtkSetup& setup, LabelSink sendLabel, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      setup_(setup), sendLabel_(std::move(sendLabel)) {
    setObjectName(QStringLiteral("TfDatchiki"));
    setWindowTitle(QStringLiteral("Настройка ПТК"));
    board_ = new PtkSetupDialog(setup_, sendLabel_, this);
    connect(board_, &PtkSetupDialog::powerChanged, this, &SensorSetupDialog::Refresh);

    auto* layout = new QVBoxLayout(this);
    QWidget* previous = nullptr;
    for (std::size_t b = 0; b < kPtkBoardCount; ++b) {
        const QString name = QStringLiteral("ПТК №%1").arg(b + 1);
        auto* panel = new QGroupBox(name, this);
        panel->setObjectName(QStringLiteral("Panel%1").arg(b + 1));
        auto* row = new QHBoxLayout(panel);
        sImage[b] = new PtkBoardThumbnail(name, panel);
        sImage[b]->setObjectName(QStringLiteral("sImage%1").arg(b + 1));
        CheckD[b] = new QCheckBox(QStringLiteral("ВКЛ/ВЫКЛ"), panel);
        CheckD[b]->setObjectName(QStringLiteral("CheckD%1").arg(b + 1));
        CheckD[b]->setAccessibleName(name + QStringLiteral(" ВКЛ/ВЫКЛ"));
        row->addWidget(sImage[b]);
        row->addWidget(CheckD[b]);
        row->addStretch();
        layout->addWidget(panel);
        // A click opens the board when the button is released on the picture.
        connect(sImage[b], &PtkBoardThumbnail::clicked, this, [this, b] { OpenBoard(b); });
        connect(CheckD[b], &QCheckBox::toggled, this, [this, b](bool on) { setup_.power[b] = on; });
        for (QWidget* next : {static_cast<QWidget*>(sImage[b]), static_cast<QWidget*>(CheckD[b])}) {
            if (previous)
                setTabOrder(previous, next);
            previous = next;
        }
    }
    // Escape closes it as well (the dialog's own reject).
    auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
    close->setObjectName(QStringLiteral("bbClose"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    setTabOrder(previous, close);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void SensorSetupDialog::Refresh() {
    for (std::size_t b = 0; b < kPtkBoardCount; ++b) {
        const QSignalBlocker blocker(CheckD[b]);
        CheckD[b]->setChecked(setup_.power[b]);
    }
}

void SensorSetupDialog::OpenBoard(std::size_t board) {
    if (board >= kPtkBoardCount)
        return;
    board_->SetBoard(board);
    if (runner_)
        runner_(*board_);
    else
        board_->exec();
    Refresh();
}

void SensorSetupDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    Refresh();
    if (sendLabel_)
        sendLabel_(QStringLiteral("PTK_CONFIG"));
}

} // namespace kovl
