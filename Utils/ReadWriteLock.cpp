#include "ReadWriteLock.h"

#include "OsWrappers.h"

bool CReadWriteLock::CanEnter(uint32_t thread) const { return m_depth == 0 || (m_hasOwner && m_owner == thread); }

void CReadWriteLock::Enter(std::unique_lock<std::mutex>& lock, uint32_t thread, bool keepOwner) {
    m_released.wait(lock, [&] { return CanEnter(thread); });
    ++m_depth;
    m_hasOwner = keepOwner;
    m_owner = keepOwner ? thread : 0;
}

void CReadWriteLock::Leave() {
    if (m_depth == 0) return;
    if (--m_depth == 0) {
        m_hasOwner = false;
        m_owner = 0;
        m_released.notify_all();
    }
}

// The reader count and the section share one mutex, so a first reader that waits for a
// writer does not keep that writer from taking a read hold of its own meanwhile.
void CReadWriteLock::ReadLock(bool keepOwner) {
    const uint32_t thread = OsGetCurrentThreadId();
    std::unique_lock<std::mutex> lock(m_mutex);
    m_released.wait(lock, [&] { return m_readers > 0 || CanEnter(thread); });
    if (m_readers == 0) Enter(lock, thread, keepOwner);
    ++m_readers;
}

void CReadWriteLock::ReadUnlock() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_readers == 0) return;
    if (--m_readers == 0) Leave();
}

void CReadWriteLock::WriteLock(bool) {
    const uint32_t thread = OsGetCurrentThreadId();
    std::unique_lock<std::mutex> lock(m_mutex);
    Enter(lock, thread, true);
}

void CReadWriteLock::WriteUnlock() {
    std::lock_guard<std::mutex> lock(m_mutex);
    Leave();
}

CReadWriteLockGuard::CReadWriteLockGuard(CReadWriteLock* lock, bool write, bool lockNow, bool keepOwner)
    : m_lock(lock), m_write(write), m_held(lockNow) {
    if (!lockNow || !m_lock) return;
    if (m_write)
        m_lock->WriteLock(keepOwner);
    else
        m_lock->ReadLock(keepOwner);
}

CReadWriteLockGuard::~CReadWriteLockGuard() {
    if (m_held) Unlock();
}

void CReadWriteLockGuard::Lock() { Lock(m_write); }

void CReadWriteLockGuard::Lock(bool write) {
    m_write = write;
    if (!m_lock) return;
    if (m_write)
        m_lock->WriteLock(true);
    else
        m_lock->ReadLock(true);
    m_held = true;
}

void CReadWriteLockGuard::Unlock() {
    if (m_lock) {
        if (m_write)
            m_lock->WriteUnlock();
        else
            m_lock->ReadUnlock();
    }
    m_held = false;
}
