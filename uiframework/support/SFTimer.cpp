/*
 * Wraps the toolkit timer of a QObject so that a plain function pointer and a user value receive
 * each tick.
 */
#include "support/SFTimer.h"

#include <QTimerEvent>

CSFTimer::CSFTimer(QObject* parent) : QObject(parent) {}

CSFTimer::~CSFTimer() = default;

// The callback and user value replace any earlier ones for every timer already running on this
// object.
int CSFTimer::StartTimer(int milliseconds, SFTimerCallback callback, void* user) {
    m_callback = callback;
    m_user = user;
    m_timerId = startTimer(milliseconds);
    return m_timerId;
}

void CSFTimer::KillTimer() {
    // An id of 0 means no timer is held; this covers both a timer that was never started and one
    // the toolkit refused.
    if (!m_timerId) return;
    killTimer(m_timerId);
    m_timerId = 0;
}

void CSFTimer::timerEvent(QTimerEvent* event) {
    // Every timer event of this object arrives here, including events from an older timer that is
    // still running, so the id lets the callback tell them apart.
    if (m_callback) m_callback(event->timerId(), m_user);
}
