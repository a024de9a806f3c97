// A shared/exclusive lock without preference for writers. The first reader takes the
// exclusive section on behalf of all readers and the last reader, on whatever thread it
// runs, gives it back; so the section is a lock of our own that any thread may release,
// re-entrant for its recorded owner.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "OsWrappers.h"

class CReadWriteLock final {
public:
    CReadWriteLock();
    virtual ~CReadWriteLock() = default;
    CReadWriteLock(const CReadWriteLock&) = delete;
    CReadWriteLock& operator=(const CReadWriteLock&) = delete;

    virtual void ReadUnlock();
    // With `keepOwner` the first reader becomes the section's owner while the readers hold it
    // (it may then take the write lock without waiting); without, no thread owns it.
    virtual void ReadLock(bool keepOwner);
    // A writer always becomes the owner, whatever `keepOwner` says; its holds nest. The hold
    // and release without contention are here, so that they cost the caller no call.
    virtual void WriteLock(bool) {
        const uint32_t thread = OsGetCurrentThreadId();
        uint64_t state = m_state.load(std::memory_order_relaxed);
        if ((state & kDepthMask) == 0 && m_state.compare_exchange_strong(state, Entered(state, thread, true))) return;
        WriteLockContended(thread);
    }
    virtual void WriteUnlock() {
        const uint64_t state = m_state.load(std::memory_order_relaxed);
        if (!m_plainRelease || (state & (kReaderMask | kHasOwner)) != kHasOwner || (state & kDepthMask) == 0 ||
            static_cast<uint32_t>(state >> kOwnerShift) != OsGetCurrentThreadId()) {
            Release(false);
            return;
        }
        // A writer alone in the section, on its own thread: until this store no other thread
        // changes the word (they may only try and fail), so a plain store is enough.
        const uint64_t next = Left(state);
        m_state.store(next, std::memory_order_release);
        std::atomic_signal_fence(std::memory_order_seq_cst);
        if ((next & kDepthMask) == 0 && m_sleeping.load() != 0) WakeSleepers();
    }

private:
    // The lock's whole state in one word, so that a hold taken without contention is one
    // compare-and-swap: the entries into the exclusive section (bits 0-13), the readers (14-29),
    // whether the section has an owner (30) and the owner's thread id (32-63). A writer alone in
    // the section gives it back with a plain store, as nobody else may change the word then.
    static constexpr uint64_t kDepthOne = 1;
    static constexpr uint64_t kDepthMask = (uint64_t{1} << 14) - 1;
    static constexpr uint64_t kReaderOne = uint64_t{1} << 14;
    static constexpr uint64_t kReaderMask = ((uint64_t{1} << 16) - 1) << 14;
    static constexpr uint64_t kHasOwner = uint64_t{1} << 30;
    static constexpr int kOwnerShift = 32;
    static constexpr uint64_t kOwnerMask = ~uint64_t{0} << kOwnerShift;

    static bool CanEnter(uint64_t state, uint32_t thread) {
        return (state & kDepthMask) == 0 ||
               ((state & kHasOwner) && static_cast<uint32_t>(state >> kOwnerShift) == thread);
    }
    // The word after an entry into the section by `thread`, owned by it or by nobody.
    static uint64_t Entered(uint64_t state, uint32_t thread, bool keepOwner) {
        state = (state + kDepthOne) & ~(kHasOwner | kOwnerMask);
        if (keepOwner) state |= kHasOwner | (uint64_t{thread} << kOwnerShift);
        return state;
    }
    // One try each, without waiting: true when the hold was taken.
    bool TryRead(uint32_t thread, bool keepOwner);
    bool TryWrite(uint32_t thread);
    void WriteLockContended(uint32_t thread);
    // Leaves the section once (and as a reader first, with `reader`), with a compare-and-swap.
    void Release(bool reader);
    void WakeSleepers();
    // The word after leaving the section once.
    static uint64_t Left(uint64_t state) {
        uint64_t next = state - kDepthOne;
        if ((next & kDepthMask) == 0) next &= ~(kHasOwner | kOwnerMask);
        return next;
    }
    template <class Attempt>
    void SleepUntil(Attempt attempt);

    std::atomic<uint64_t> m_state{0};
    std::mutex m_mutex;  // only for sleeping
    std::condition_variable m_released;
    std::atomic<int32_t> m_sleeping{0};  // changed under m_mutex, read by releasers without it
    const bool m_plainRelease;           // a writer alone may leave with a plain store
};

// Held on nearly every path, so taking and giving back are here for the caller to inline.
class CReadWriteLockGuard {
public:
    CReadWriteLockGuard(CReadWriteLock* lock, bool write, bool lockNow, bool keepOwner)
        : m_lock(lock), m_write(write), m_held(lockNow) {
        if (!lockNow || !m_lock) return;
        if (m_write)
            m_lock->WriteLock(keepOwner);
        else
            m_lock->ReadLock(keepOwner);
    }
    virtual ~CReadWriteLockGuard() {
        if (m_held) CReadWriteLockGuard::Unlock();
    }
    CReadWriteLockGuard(const CReadWriteLockGuard&) = delete;
    CReadWriteLockGuard& operator=(const CReadWriteLockGuard&) = delete;

    // Locks in the stored mode, passing keep owner = true.
    virtual void Lock();
    virtual void Lock(bool write);
    // Call only while the guard holds the lock.
    virtual void Unlock() {
        if (m_lock) {
            if (m_write)
                m_lock->WriteUnlock();
            else
                m_lock->ReadUnlock();
        }
        m_held = false;
    }

private:
    CReadWriteLock* m_lock;
    bool m_write;
    bool m_held;
};
