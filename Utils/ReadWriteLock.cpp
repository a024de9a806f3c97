#include "ReadWriteLock.h"

#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>

#include "OsWrappers.h"

namespace {

// A writer leaving the section stores the word and then reads the sleeper count with no
// locked instruction between, so the processor may let the read pass the store. A thread going
// to sleep pays for both sides instead: after raising the count it has the kernel run a full
// barrier on every thread of the process, so either the writer's read sees the count or the
// sleeper's next look sees the store. This costs the rare sleeper microseconds and saves every
// release a locked instruction.
bool RegisterForProcessBarrier() {
    return syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
}

bool ProcessBarrierAvailable() {
    static const bool available = RegisterForProcessBarrier();
    return available;
}

// False when the barrier could not be run; a child process after fork must register anew.
bool RunProcessBarrier() {
    if (syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0) == 0) return true;
    return RegisterForProcessBarrier() && syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0) == 0;
}

// Without the barrier a sleeper could miss a plain-store release; it looks again this often.
constexpr std::chrono::milliseconds kUnbarrieredSleepLimit{1};

}  // namespace

CReadWriteLock::CReadWriteLock() : m_plainRelease(ProcessBarrierAvailable()) {}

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
            next = Left(next);
        }
        if (m_state.compare_exchange_weak(state, next)) break;
    }
    if ((next & kDepthMask) == 0 && m_sleeping.load() != 0) WakeSleepers();
}

// The section is free: whoever sleeps on the lock tries again.
void CReadWriteLock::WakeSleepers() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_released.notify_all();
}

template <class Attempt>
void CReadWriteLock::SleepUntil(Attempt attempt) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_sleeping.fetch_add(1);
    const bool barrier = RunProcessBarrier();
    while (!attempt()) {
        if (barrier)
            m_released.wait(lock);
        else
            m_released.wait_for(lock, kUnbarrieredSleepLimit);
    }
    m_sleeping.fetch_sub(1);
}

void CReadWriteLock::ReadLock(bool keepOwner) {
    const uint32_t thread = OsGetCurrentThreadId();
    if (TryRead(thread, keepOwner)) return;
    SleepUntil([&] { return TryRead(thread, keepOwner); });
}

void CReadWriteLock::ReadUnlock() { Release(true); }

void CReadWriteLock::WriteLockContended(uint32_t thread) {
    if (TryWrite(thread)) return;
    SleepUntil([&] { return TryWrite(thread); });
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
