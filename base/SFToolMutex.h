// The re-entrant mutex of the batch tool and its scoped lock.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

namespace SF_SOFT_BASE {

class CSFToolMutex {
public:
    CSFToolMutex();
    virtual ~CSFToolMutex();
    CSFToolMutex(const CSFToolMutex&) = delete;
    CSFToolMutex& operator=(const CSFToolMutex&) = delete;

    void Lock();
    void Unlock();
    // 1 when the lock was taken.
    int32_t TryLock();

private:
    std::unique_ptr<std::recursive_mutex> m_section;
};

// Holds the mutex from construction until Unlock or destruction, whichever comes first,
// so that a holder can release it early before it blocks.
class CSFToolAutoMutexLock {
public:
    explicit CSFToolAutoMutexLock(CSFToolMutex& mutex);
    virtual ~CSFToolAutoMutexLock();
    CSFToolAutoMutexLock(const CSFToolAutoMutexLock&) = delete;
    CSFToolAutoMutexLock& operator=(const CSFToolAutoMutexLock&) = delete;

    void Unlock();

private:
    CSFToolMutex* m_mutex;
    int32_t m_locked = 0;
};

}  // namespace SF_SOFT_BASE
