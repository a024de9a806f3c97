/*
 * Wraps a recursive mutex that may be absent, with a scoped holder that locks when built and
 * unlocks when destroyed.
 */
#include "LogOneMutex.h"

#include <new>

// A failed allocation gives a null mutex instead of throwing.
CLogOneMutex::CLogOneMutex() : m_section(new (std::nothrow) std::recursive_mutex) {}

CLogOneMutex::~CLogOneMutex() { m_section.reset(); }

void CLogOneMutex::Lock() {
    if (m_section) m_section->lock();
}

void CLogOneMutex::Unlock() {
    if (m_section) m_section->unlock();
}

CLogOneAutoLock::CLogOneAutoLock(CLogOneMutex* mutex) : m_mutex(mutex) { Lock(); }

CLogOneAutoLock::~CLogOneAutoLock() { Unlock(); }

void CLogOneAutoLock::Lock() {
    if (m_held || !m_mutex) return;
    m_mutex->Lock();
    m_held = true;
}

void CLogOneAutoLock::Unlock() {
    if (!m_held) return;
    m_mutex->Unlock();
    m_held = false;
}
