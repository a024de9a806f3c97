/*
 * Wraps a heap-held recursive mutex, so one thread may lock it again; the scoped lock takes it on
 * construction and releases it once, through Unlock or its destructor, since m_locked is cleared
 * first.
 */
#include "SFToolMutex.h"

namespace SF_SOFT_BASE {

CSFToolMutex::CSFToolMutex() : m_section(std::make_unique<std::recursive_mutex>()) {}

CSFToolMutex::~CSFToolMutex() = default;

void CSFToolMutex::Lock() { m_section->lock(); }

void CSFToolMutex::Unlock() { m_section->unlock(); }

int32_t CSFToolMutex::TryLock() { return m_section->try_lock() ? 1 : 0; }

CSFToolAutoMutexLock::CSFToolAutoMutexLock(CSFToolMutex& mutex) : m_mutex(&mutex), m_locked(1) { m_mutex->Lock(); }

CSFToolAutoMutexLock::~CSFToolAutoMutexLock() {
    if (m_locked) m_mutex->Unlock();
}

void CSFToolAutoMutexLock::Unlock() {
    if (!m_locked) return;
    m_locked = 0;
    m_mutex->Unlock();
}

}  // namespace SF_SOFT_BASE
