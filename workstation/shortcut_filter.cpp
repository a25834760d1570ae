#include "workstation/shortcut_filter.h"

#include "workstation/dialogs/operator_dialog.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

#include <utility>

namespace kovl {
namespace {
// Modifiers outside this mask, such as the keypad flag, do not spoil a chord, while an added Shift
// or Meta does.
constexpr Qt::KeyboardModifiers kChordMask =
    Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier;
constexpr Qt::KeyboardModifiers kCtrlAlt = Qt::ControlModifier | Qt::AltModifier;
} // namespace

ShortcutFilter::ShortcutFilter(std::function<OperatorDialog*()> identDialog,
                               std::function<void()> showInstaller,
                               std::function<QString()> adjusterName,
                               std::function<QString()> defaultOperator,
                               std::function<QString()> serviceCode,
                               HiddenSequenceRecorder recorder,
                               std::function<void()> onHiddenSequence, QObject* parent)
    : QObject(parent), identDialog_(std::move(identDialog)),
      showInstaller_(std::move(showInstaller)), adjusterName_(std::move(adjusterName)),
      defaultOperator_(std::move(defaultOperator)), serviceCode_(std::move(serviceCode)),
      recorder_(std::move(recorder)), onHiddenSequence_(std::move(onHiddenSequence)) {}

bool ShortcutFilter::IsPropagatedCopy(QWidget* receiver, const QEvent* event,
                                      quint64 timestamp) const {
    // An ignored key press travels up the parent chain as the same event object.
    return event == lastEvent_ && timestamp == lastTimestamp_ && lastReceiver_ &&
           receiver != lastReceiver_ && receiver->isAncestorOf(lastReceiver_);
}

bool ShortcutFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease) {
        // After a release the next press is new even if Qt reuses the event's address.
        lastEvent_ = nullptr;
        return QObject::eventFilter(watched, event);
    }
    // The platform window sees the press before the widgets do; only widgets count.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    auto* receiver = static_cast<QWidget*>(watched);
    if (IsPropagatedCopy(receiver, event, key->timestamp()))
        return QObject::eventFilter(watched, event);
    // Kept for comparing addresses only and never dereferenced, since the event may be gone by the
    // next call. Copies return before this point, so lastReceiver_ stays the first receiver all
    // the way up the chain.
    lastEvent_ = event;
    lastReceiver_ = receiver;
    lastTimestamp_ = key->timestamp();
    // A held key neither feeds the recorder again nor repeats a chord.
    if (key->isAutoRepeat())
        return QObject::eventFilter(watched, event);
    if (HandlePress(key->key(), key->modifiers())) {
        key->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool ShortcutFilter::HandlePress(int key, Qt::KeyboardModifiers modifiers) {
    if (recorder_.Press(key) && onHiddenSequence_)
        onHiddenSequence_();
    if ((modifiers & kChordMask) != kCtrlAlt)
        return false;
    if (key == Qt::Key_Space) {
        OperatorDialog* dialog = identDialog_ ? identDialog_() : nullptr;
        if (dialog == nullptr || !dialog->isVisible())
            return false;
        QString name = adjusterName_ ? adjusterName_().trimmed() : QString();
        if (name.isEmpty() && defaultOperator_)
            name = defaultOperator_();
        dialog->ConfirmWithServiceAccess(name, serviceCode_ ? serviceCode_() : QString());
        return true;
    }
    if (key == Qt::Key_N) {
        if (showInstaller_)
            showInstaller_();
        return true;
    }
    return false;
}

} // namespace kovl
