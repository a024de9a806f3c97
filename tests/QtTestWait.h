// Runs the GUI thread's event loop until a condition holds or a deadline passes.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

template <class Condition>
bool ProcessEventsUntil(Condition condition, int timeoutMs = 5000) {
    QElapsedTimer clock;
    clock.start();
    // Wakes the wait now and then, so that a condition changed without a Qt event is seen too.
    QTimer poke;
    poke.start(5);
    while (!condition()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}
