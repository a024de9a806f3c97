// The GUI-thread driver: runs one task of its loop per tick of a 0 ms Qt timer, so that tasks and
// the toolkit's own events take turns; the timer stops when both queues are empty and a post
// restarts it. Create, use and destroy it on the GUI thread, while the application object exists.
#pragma once

#include <QObject>
#include <memory>

#include "SFMessageControl.h"

class QTimer;

namespace QuivraBase {

class CSFMessageControl_Qt : public CSFMessageControl {
public:
    // The event that a post sends to the driver's object to restart the timer.
    static constexpr int kWakeEventType = 9393;

    class MsgQObject : public QObject {
    public:
        explicit MsgQObject(CSFMessageControl_Qt* control) : m_control(control) {}
        ~MsgQObject() override;
        bool event(QEvent* event) override;
        bool eventFilter(QObject* watched, QEvent* event) override;

    private:
        CSFMessageControl_Qt* m_control;
    };

    explicit CSFMessageControl_Qt(std::weak_ptr<CDelegate> delegate);
    ~CSFMessageControl_Qt() override;

    // One pass: runs at most one task, or stops the timer when there is none.
    void Run() override;
    // Any thread.
    void Notify() override;
    void Stop() override;
    void Wakeup() override { Notify(); }
    // Whether the driver's timer is ticking, that is, whether it has work or a pass pending.
    bool IsTicking() const;

private:
    std::weak_ptr<CDelegate> m_delegate;
    std::unique_ptr<MsgQObject> m_object;
    QTimer* m_timer;  // owned by m_object
};

}  // namespace QuivraBase
