// Sets an event when it goes out of scope, if the event still exists then: a waiter is
// woken on every way out of a block.
#pragma once

#include <SFEvent.h>

#include <memory>

class EventSignalGuard {
public:
    explicit EventSignalGuard(std::weak_ptr<SF_SOFT_BASE::CSFEvent> event) : m_event(std::move(event)) {}
    ~EventSignalGuard() {
        if (auto event = m_event.lock()) event->Set();
    }
    EventSignalGuard(const EventSignalGuard&) = delete;
    EventSignalGuard& operator=(const EventSignalGuard&) = delete;

private:
    std::weak_ptr<SF_SOFT_BASE::CSFEvent> m_event;
};
