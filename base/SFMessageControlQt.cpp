#include "SFMessageControlQt.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QTimerEvent>

#include "SFMessageLoop.h"
#include "SFMessageLoopManager.h"

namespace QuivraBase {

CSFMessageControl_Qt::MsgQObject::~MsgQObject() = default;

bool CSFMessageControl_Qt::MsgQObject::event(QEvent* event) {
    if (event->type() == static_cast<QEvent::Type>(kWakeEventType)) {
        if (!m_control->m_timer->isActive()) m_control->m_timer->start(0);
        return true;
    }
    return QObject::event(event);
}

// Installed on the application, this sees the timer's ticks in every event loop of the GUI
// thread, modal dialogs' included, and keeps the timer's own timeout from firing.
bool CSFMessageControl_Qt::MsgQObject::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::Timer) return false;
    if (static_cast<QTimerEvent*>(event)->timerId() != m_control->m_timer->timerId()) return false;
    std::shared_ptr<CSFMessageLoop> mainLoop = CSFMessageLoopManager::GetInstance()->GetMessageLoop(ML_MAIN);
    if (!mainLoop) {
        // Nothing to drive (not registered yet, or already shut down): do not spin.
        m_control->m_timer->stop();
        return false;
    }
    if (std::shared_ptr<CSFMessageControl> control = mainLoop->GetControl()) control->Run();
    return true;
}

CSFMessageControl_Qt::CSFMessageControl_Qt(std::weak_ptr<CDelegate> delegate)
    : m_delegate(std::move(delegate)), m_object(std::make_unique<MsgQObject>(this)), m_timer(new QTimer(m_object.get())) {
    m_timer->start(0);
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(m_object.get());
}

CSFMessageControl_Qt::~CSFMessageControl_Qt() {
    m_timer->stop();
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(m_object.get());
    m_object.reset();  // deletes the timer with it, and any wake event still pending for it
}

void CSFMessageControl_Qt::Run() {
    std::shared_ptr<CDelegate> loop = m_delegate.lock();
    if (!loop) return;
    if (loop->RunOneTask()) return;
    if (loop->RunOneLowPriorityTask()) return;
    m_timer->stop();
}

void CSFMessageControl_Qt::Notify() {
    QCoreApplication::postEvent(m_object.get(), new QEvent(static_cast<QEvent::Type>(kWakeEventType)));
}

void CSFMessageControl_Qt::Stop() { m_timer->stop(); }

bool CSFMessageControl_Qt::IsTicking() const { return m_timer->isActive(); }

}  // namespace QuivraBase
