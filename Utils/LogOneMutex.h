// The re-entrant lock shared by the loggers and their registry, and its scoped holder.
// Lock and unlock on a mutex that was destroyed (or never made) are harmless no-ops,
// so that a late log call during unload cannot trip over it.
#pragma once

#include <memory>
#include <mutex>

class CLogOneMutex {
public:
    CLogOneMutex();
    ~CLogOneMutex();
    CLogOneMutex(const CLogOneMutex&) = delete;
    CLogOneMutex& operator=(const CLogOneMutex&) = delete;

    void Lock();
    void Unlock();

private:
    // Null when it could not be made or after destruction: lock and unlock then do nothing.
    std::unique_ptr<std::recursive_mutex> m_section;
};

class CLogOneAutoLock {
public:
    explicit CLogOneAutoLock(CLogOneMutex* mutex);
    ~CLogOneAutoLock();
    CLogOneAutoLock(const CLogOneAutoLock&) = delete;
    CLogOneAutoLock& operator=(const CLogOneAutoLock&) = delete;

    void Lock();
    void Unlock();

private:
    CLogOneMutex* m_mutex;
    bool m_held = false;
};
