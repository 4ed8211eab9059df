#pragma once
// Waiting for what the event loop brings, instead of sleeping a fixed time
// and hoping it came.

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <functional>

namespace quillon::testing {

// Turns the event loop until `done` holds or `ms` milliseconds pass; returns
// whether it holds.
inline bool WaitUntil(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

// Runs `act` once, on the first modal widget of type T that comes up, looking
// every 20 ms while `context` lives (so nothing fires later, in another test).
template <class T>
void OnModal(QObject* context, std::function<void(T*)> act)
{
    auto* timer = new QTimer(context);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, context, [timer, act = std::move(act)] {
        auto* widget = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!widget) return;
        timer->stop();
        timer->deleteLater();
        act(widget);
    });
    timer->start();
}

}  // namespace quillon::testing
