#include "ReadWriteLock.h"

#include "OsWrappers.h"

bool CReadWriteLock::CanEnter(uint64_t state, uint32_t thread) {
    return (state & kDepthMask) == 0 ||
           ((state & kHasOwner) && static_cast<uint32_t>(state >> kOwnerShift) == thread);
}

uint64_t CReadWriteLock::Entered(uint64_t state, uint32_t thread, bool keepOwner) {
    state = (state + kDepthOne) & ~(kHasOwner | kOwnerMask);
    if (keepOwner) state |= kHasOwner | (uint64_t{thread} << kOwnerShift);
    return state;
}

// The reader count and the section share one word, so a first reader that waits for a writer
// does not keep that writer from taking a read hold of its own meanwhile.
bool CReadWriteLock::TryRead(uint32_t thread, bool keepOwner) {
    uint64_t state = m_state.load();
    for (;;) {
        if ((state & kReaderMask) != 0) {
            if (m_state.compare_exchange_weak(state, state + kReaderOne)) return true;
            continue;
        }
        if (!CanEnter(state, thread)) return false;
        // The first reader enters the section on behalf of all readers.
        if (m_state.compare_exchange_weak(state, Entered(state, thread, keepOwner) + kReaderOne)) return true;
    }
}

bool CReadWriteLock::TryWrite(uint32_t thread) {
    uint64_t state = m_state.load();
    for (;;) {
        if (!CanEnter(state, thread)) return false;
        if (m_state.compare_exchange_weak(state, Entered(state, thread, true))) return true;
    }
}

void CReadWriteLock::Release(bool reader) {
    uint64_t state = m_state.load();
    uint64_t next;
    for (;;) {
        next = state;
        if (reader) {
            if ((state & kReaderMask) == 0) return;
            next -= kReaderOne;
        }
        // The last reader, or a writer, leaves the section once.
        if (!reader || (next & kReaderMask) == 0) {
            if ((next & kDepthMask) == 0) return;
            next -= kDepthOne;
            if ((next & kDepthMask) == 0) next &= ~(kHasOwner | kOwnerMask);
        }
        if (m_state.compare_exchange_weak(state, next)) break;
    }
    // The section is free: whoever sleeps on the lock tries again. The sleeper marks the word
    // before its last try, so either that try saw this release or this release sees the mark.
    if ((next & kDepthMask) == 0 && (state & kSleepers)) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released.notify_all();
    }
}

template <class Attempt>
void CReadWriteLock::SleepUntil(Attempt attempt) {
    std::unique_lock<std::mutex> lock(m_mutex);
    ++m_sleeping;
    m_state.fetch_or(kSleepers);
    while (!attempt()) m_released.wait(lock);
    if (--m_sleeping == 0) m_state.fetch_and(~kSleepers);
}

void CReadWriteLock::ReadLock(bool keepOwner) {
    const uint32_t thread = OsGetCurrentThreadId();
    if (TryRead(thread, keepOwner)) return;
    SleepUntil([&] { return TryRead(thread, keepOwner); });
}

void CReadWriteLock::ReadUnlock() { Release(true); }

void CReadWriteLock::WriteLock(bool) {
    const uint32_t thread = OsGetCurrentThreadId();
    if (TryWrite(thread)) return;
    SleepUntil([&] { return TryWrite(thread); });
}

void CReadWriteLock::WriteUnlock() { Release(false); }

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
