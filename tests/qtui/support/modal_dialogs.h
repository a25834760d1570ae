#pragma once
// Answering a modal dialog that a window opens with exec(): the answer runs once the dialog is
// the active modal widget (checked every 10 ms), so the test drives it as the operator would.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace kovl::test {

// `answer` gets the first T that becomes the active modal widget within `timeoutMs`.
template <class T> void WhenModal(std::function<void(T&)> answer, int timeoutMs = 10000) {
    auto* timer = new QTimer;
    auto waited = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, waited, timeoutMs, answer] {
        *waited += 10;
        T* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog && *waited < timeoutMs)
            return;
        timer->stop();
        timer->deleteLater();
        if (dialog)
            answer(*dialog);
    });
    timer->start();
}

} // namespace kovl::test
