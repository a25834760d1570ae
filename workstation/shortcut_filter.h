#pragma once
// Keys handled for the whole application before any control sees them: the service
// confirmation of the identification dialog, the installer dialog, the hidden sequence.

#include "workstation/hidden_sequence.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace kovl {

class OperatorDialog;

class ShortcutFilter : public QObject {
    Q_OBJECT
  public:
    ShortcutFilter(std::function<OperatorDialog*()> identDialog,
                   std::function<void()> showInstaller, std::function<QString()> adjusterName,
                   std::function<QString()> defaultOperator, std::function<QString()> serviceCode,
                   HiddenSequenceRecorder recorder, std::function<void()> onHiddenSequence,
                   QObject* parent = nullptr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool IsPropagatedCopy(QWidget* receiver, const QEvent* event, quint64 timestamp) const;
    bool HandlePress(int key, Qt::KeyboardModifiers modifiers);

    std::function<OperatorDialog*()> identDialog_;
    std::function<void()> showInstaller_;
    std::function<QString()> adjusterName_;
    std::function<QString()> defaultOperator_;
    std::function<QString()> serviceCode_;
    HiddenSequenceRecorder recorder_;
    std::function<void()> onHiddenSequence_;

    // The press last handled, to recognise it when Qt hands it on to the parent widgets.
    const QEvent* lastEvent_ = nullptr;
    QPointer<QWidget> lastReceiver_;
    quint64 lastTimestamp_ = 0;
};

} // namespace kovl
