// A shared/exclusive lock without preference for writers. The first reader takes the
// exclusive section on behalf of all readers and the last reader, on whatever thread it
// runs, gives it back; so the section is a lock of our own that any thread may release,
// re-entrant for its recorded owner.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

class CReadWriteLock {
public:
    CReadWriteLock() = default;
    virtual ~CReadWriteLock() = default;
    CReadWriteLock(const CReadWriteLock&) = delete;
    CReadWriteLock& operator=(const CReadWriteLock&) = delete;

    virtual void ReadUnlock();
    // With `keepOwner` the first reader becomes the section's owner while the readers hold it
    // (it may then take the write lock without waiting); without, no thread owns it.
    virtual void ReadLock(bool keepOwner);
    // A writer always becomes the owner, whatever `keepOwner` says; its holds nest.
    virtual void WriteLock(bool keepOwner);
    virtual void WriteUnlock();

private:
    bool CanEnter(uint32_t thread) const;
    void Enter(std::unique_lock<std::mutex>& lock, uint32_t thread, bool keepOwner);
    void Leave();

    std::mutex m_mutex;
    std::condition_variable m_released;
    int32_t m_readers = 0;
    int32_t m_depth = 0;  // entries into the exclusive section not yet left
    bool m_hasOwner = false;
    uint32_t m_owner = 0;
};

class CReadWriteLockGuard {
public:
    CReadWriteLockGuard(CReadWriteLock* lock, bool write, bool lockNow, bool keepOwner);
    virtual ~CReadWriteLockGuard();
    CReadWriteLockGuard(const CReadWriteLockGuard&) = delete;
    CReadWriteLockGuard& operator=(const CReadWriteLockGuard&) = delete;

    // Locks in the stored mode, passing keep owner = true.
    virtual void Lock();
    virtual void Lock(bool write);
    // Call only while the guard holds the lock.
    virtual void Unlock();

private:
    CReadWriteLock* m_lock;
    bool m_write;
    bool m_held;
};
