// A GUI-thread timer that calls a plain function with (timer id, user value) at a fixed interval,
// for code that lives outside the toolkit's object model.
#pragma once

#include <QObject>

using SFTimerCallback = void (*)(int timerId, void* user);

class CSFTimer : public QObject {
    Q_OBJECT

public:
    explicit CSFTimer(QObject* parent = nullptr);
    ~CSFTimer() override;

    // Returns the new timer's id, 0 when the toolkit refused it. A timer already running is not
    // stopped: it keeps calling the callback, and only the newest can be killed.
    int StartTimer(int milliseconds, SFTimerCallback callback, void* user);
    // Stops the newest timer; does nothing when none is held.
    void KillTimer();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    SFTimerCallback m_callback = nullptr;
    void* m_user = nullptr;
    int m_timerId = 0;
};
