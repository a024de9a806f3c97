// The SDK's re-entrant lock and its scoped guard, used by every module list and queue.
#pragma once

#include <mutex>

class CCriticalSectionLock {
public:
    int Lock() {
        mutex_.lock();
        return 0;
    }
    int Unlock() {
        mutex_.unlock();
        return 0;
    }

private:
    std::recursive_mutex mutex_;
};

class CCriticalSectionLockGuard {
public:
    explicit CCriticalSectionLockGuard(CCriticalSectionLock* lock) : lock_(lock), held_(true) { lock_->Lock(); }
    ~CCriticalSectionLockGuard() { Unlock(); }
    CCriticalSectionLockGuard(const CCriticalSectionLockGuard&) = delete;
    CCriticalSectionLockGuard& operator=(const CCriticalSectionLockGuard&) = delete;

    // Leaves the section early; the destructor then does nothing.
    void Unlock() {
        if (held_) {
            held_ = false;
            lock_->Unlock();
        }
    }

private:
    CCriticalSectionLock* lock_;
    bool held_;
};
