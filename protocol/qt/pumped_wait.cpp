#include "protocol/qt/pumped_wait.h"

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <thread>

namespace kovl {

bool RunEventLoopFor(QEventLoop& loop, Milliseconds limit) {
    if (!QCoreApplication::instance())
        return false;
    QTimer timer;
    timer.setSingleShot(true);
    // Pauses of 2 or 3 ms between pages are part of the protocol's timing.
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(static_cast<int>(limit.count() > 0 ? limit.count() : 0));
    // -1 without running: the application is quitting and nested loops return at once.
    return loop.exec() != -1;
}

void PumpedDelay(Milliseconds duration) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + duration;
    if (!QCoreApplication::instance()) {
        std::this_thread::sleep_until(deadline);
        return;
    }
    for (;;) {
        const auto remaining = deadline - Clock::now();
        if (remaining <= Clock::duration::zero())
            return;
        const auto whole = std::chrono::duration_cast<Milliseconds>(remaining);
        if (whole.count() == 0) {
            // Less than a millisecond: a timer cannot measure it, events still flow.
            QCoreApplication::processEvents();
            continue;
        }
        QEventLoop loop;
        if (!RunEventLoopFor(loop, whole)) {
            std::this_thread::sleep_until(deadline);
            return;
        }
    }
}

} // namespace kovl
