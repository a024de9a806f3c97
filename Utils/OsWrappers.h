// Thin wrappers over the operating system's events, threads, atomic counters,
// module loading and tick count, each reporting failure one uniform way.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "win32/win32_types.h"

struct OsEventState;
struct OsThreadState;

// An event with Win32 semantics: automatic or manual reset, waits that return
// 0 (signalled), 258 (time-out) or -1 (failure or never created).
class COsEvent {
public:
    COsEvent();
    virtual ~COsEvent();
    COsEvent(const COsEvent&) = delete;
    COsEvent& operator=(const COsEvent&) = delete;

    OsEventState* handle = nullptr;
    int32_t created = 0;
    int32_t manualReset = 0;
};

class COsThread {
public:
    COsThread();
    virtual ~COsThread();
    COsThread(const COsThread&) = delete;
    COsThread& operator=(const COsThread&) = delete;

    OsThreadState* handle = nullptr;
    int32_t created = 0;
};

using OsThreadProc = uint32_t (*)(void* argument);

int32_t OsCreateEvent(COsEvent* event, int32_t manualReset, int32_t initialState);
int32_t OsSetEvent(COsEvent* event);
int32_t OsResetEvent(COsEvent* event);
int32_t OsWaitEvent(COsEvent* event, int32_t milliseconds);
// OsWaitEvent after looking for the signal for up to `spinMicroseconds` without sleeping: for a
// wait that is usually over within that time, it saves the sleep and the wake-up.
int32_t OsWaitEventSpinning(COsEvent* event, int32_t milliseconds, int32_t spinMicroseconds);
// Waits until any of the events is signalled: returns its index, 258 on time-out, -1 on failure.
// An automatic-reset event is consumed only when it is the one reported.
int32_t OsWaitAnyEvent(COsEvent* const* events, int32_t count, int32_t milliseconds);
void OsCloseEvent(COsEvent* event);

// Starts `procedure(argument)` on a new thread. The stack size and creation flags have no
// meaning here (threads get the platform's default stack, which is larger) and are ignored.
int32_t OsCreateThread(COsThread* thread, uint32_t stackSize, OsThreadProc procedure, void* argument,
                       uint32_t creationFlags, uint32_t* threadId);
int32_t OsWaitThread(COsThread* thread, int32_t milliseconds);
// Releases the handle. A thread that has ended is joined; one still running is detached.
void OsCloseThread(COsThread* thread);
// A running thread cannot be ended safely from outside: it is detached and left to finish.
// Returns 1 when the thread had already ended, 0 otherwise.
int32_t OsTerminateThread(COsThread* thread, uint32_t exitCode);

int32_t OsInterlockedIncrement(std::atomic<int32_t>* value);
int32_t OsInterlockedDecrement(std::atomic<int32_t>* value);
int32_t OsInterlockedExchange(std::atomic<int32_t>* value, int32_t newValue);

// Loads a module by absolute path only; a bare name (which would go through the search path) gives null.
void* OsLoadLibrary(const char* path);
void* OsGetProcAddress(void* module, const char* name);
int32_t OsFreeLibrary(void* module);

namespace osdetail {
// This thread's id once read from the kernel, 0 before. Locks ask for it on every entry, so the
// read is inline and the variable sits in the static TLS block.
extern thread_local constinit uint32_t t_threadId __attribute__((tls_model("initial-exec")));
uint32_t ReadThreadId();
}  // namespace osdetail

inline uint32_t OsGetCurrentThreadId() {
    const uint32_t id = osdetail::t_threadId;
    return id != 0 ? id : osdetail::ReadThreadId();
}

// Milliseconds of the monotonic clock, wrapping at 32 bits like the tick count it replaces.
uint32_t OsGetTickCount();

// A tick count refreshed every few milliseconds by one manager thread and read on hot paths.
void UpdateCachedTickCount();
uint32_t GetCachedTickCount();

// Owns one heap object for a scope when `owns` is set; deletes nothing otherwise.
template <class T>
class CObjectHolder {
public:
    explicit CObjectHolder(bool owns) : owns(owns) {}
    virtual ~CObjectHolder() {
        if (owns && object) {
            delete object;
            object = nullptr;
        }
    }
    CObjectHolder(const CObjectHolder&) = delete;
    CObjectHolder& operator=(const CObjectHolder&) = delete;

    T* object = nullptr;
    bool owns;
};
