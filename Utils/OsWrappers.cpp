#include "OsWrappers.h"

#include <dlfcn.h>
#include <pthread.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <future>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

// An event is a flag under a mutex with a condition for single waits. A wait on several events
// at once polls the events' eventfds: while such a wait is registered on an event, the event
// keeps its descriptor readable exactly while it is set; otherwise the descriptor is left alone
// (and brought in step when the next such wait registers), so a set and a single wait cost no
// system call on the descriptor. The descriptor is made by the first wait on several events:
// most events never see one, and a process with many connections (each with an event or two)
// would otherwise run out of descriptors long before it runs out of sockets.
struct OsEventState {
    std::mutex lock;
    std::condition_variable changed;
    // Changed only under the lock; read without it by a spinning wait, which then takes the
    // lock to consume the signal.
    std::atomic<bool> signaled{false};
    bool manualReset = false;
    int fd = -1;
    bool fdReadable = false;
    int32_t pollers = 0;  // waits on several events registered here

    ~OsEventState() {
        if (fd >= 0) close(fd);
    }
    // With the lock held: the descriptor, made now if the event has none yet; false when none
    // can be had.
    bool HasFdLocked() {
        if (fd < 0) fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        return fd >= 0;
    }
    // With the lock held: makes the descriptor readable exactly while the event is set.
    bool SyncLocked() {
        if (signaled == fdReadable) return true;
        if (signaled) {
            const uint64_t one = 1;
            while (write(fd, &one, sizeof one) < 0) {
                if (errno != EINTR) return false;
            }
        } else {
            uint64_t value;
            while (read(fd, &value, sizeof value) < 0 && errno == EINTR) {
            }
        }
        fdReadable = signaled;
        return true;
    }
    bool SetLocked() {
        signaled = true;
        return pollers == 0 || SyncLocked();
    }
    void ResetLocked() {
        signaled = false;
        if (pollers > 0) SyncLocked();
    }
    // With the lock held: takes the signal when it is there (an automatic-reset event is reset).
    bool ConsumeLocked() {
        if (!signaled) return false;
        if (!manualReset) ResetLocked();
        return true;
    }
};

struct OsThreadShared {
    COsEvent finished;
};

struct OsThreadState {
    std::shared_ptr<OsThreadShared> shared;
    std::thread thread;
};

namespace {

std::atomic<uint32_t> g_cachedTickCount{0};

using Clock = std::chrono::steady_clock;

// A hint to the processor that this thread is spinning.
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// Milliseconds left until `deadline`, rounded up so that a wait never ends early, or -1 for a
// wait without limit.
int RemainingMs(int32_t milliseconds, Clock::time_point deadline) {
    if (milliseconds < 0) return -1;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

COsEvent::COsEvent() = default;
COsEvent::~COsEvent() { OsCloseEvent(this); }

COsThread::COsThread() = default;
COsThread::~COsThread() { OsCloseThread(this); }

int32_t OsCreateEvent(COsEvent* event, int32_t manualReset, int32_t initialState) {
    auto* state = new (std::nothrow) OsEventState;
    if (!state) {
        event->handle = nullptr;
        event->created = 0;
        return -1;
    }
    state->signaled = initialState != 0;
    state->manualReset = manualReset != 0;
    event->handle = state;
    event->manualReset = manualReset;
    event->created = 1;
    return 0;
}

int32_t OsSetEvent(COsEvent* event) {
    if (!event->created || !event->handle) return 0;
    OsEventState* state = event->handle;
    // Notified under the lock: a waiter that sees the signal may close the event at once, and
    // must not do so while this call still touches it.
    std::lock_guard<std::mutex> guard(state->lock);
    const bool ok = state->SetLocked();
    if (state->manualReset)
        state->changed.notify_all();
    else
        state->changed.notify_one();
    return ok ? 1 : 0;
}

int32_t OsResetEvent(COsEvent* event) {
    if (!event->created || !event->handle) return 0;
    OsEventState* state = event->handle;
    std::lock_guard<std::mutex> guard(state->lock);
    state->ResetLocked();
    return 1;
}

int32_t OsWaitEvent(COsEvent* event, int32_t milliseconds) {
    COsEvent* events[1] = {event};
    return OsWaitAnyEvent(events, 1, milliseconds);
}

int32_t OsWaitEventSpinning(COsEvent* event, int32_t milliseconds, int32_t spinMicroseconds) {
    if (!event || !event->created || !event->handle) return kWaitFailed;
    if (spinMicroseconds > 0) {
        const OsEventState* state = event->handle;
        const auto until = Clock::now() + std::chrono::microseconds(spinMicroseconds);
        // Mostly a pause loop (a yield per look would cost the scheduler more than the sleep
        // saves); a yield now and then, so a thread that has the signal to give is not kept off
        // this processor.
        for (uint32_t look = 1; !state->signaled.load(std::memory_order_acquire) && Clock::now() < until; ++look) {
            for (int i = 0; i < 32; ++i) CpuRelax();
            if (look % 16 == 0) std::this_thread::yield();
        }
    }
    return OsWaitEvent(event, milliseconds);
}

int32_t OsWaitAnyEvent(COsEvent* const* events, int32_t count, int32_t milliseconds) {
    if (count <= 0) return kWaitFailed;
    for (int32_t i = 0; i < count; ++i)
        if (!events[i] || !events[i]->created || !events[i]->handle) return kWaitFailed;
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds < 0 ? 0 : milliseconds);
    if (count == 1) {
        OsEventState* state = events[0]->handle;
        std::unique_lock<std::mutex> guard(state->lock);
        auto signaled = [state] { return state->signaled.load(); };
        if (milliseconds < 0)
            state->changed.wait(guard, signaled);
        else if (!state->changed.wait_until(guard, deadline, signaled))
            return kWaitTimeout;
        state->ConsumeLocked();
        return kWaitObject0;
    }
    for (int32_t i = 0; i < count; ++i) {
        OsEventState* state = events[i]->handle;
        std::lock_guard<std::mutex> guard(state->lock);
        if (!state->HasFdLocked()) return kWaitFailed;
    }
    // Registered on every event while polling: their descriptors follow their state.
    struct Registration {
        COsEvent* const* events;
        int32_t count;
        Registration(COsEvent* const* e, int32_t n) : events(e), count(n) {
            for (int32_t i = 0; i < count; ++i) {
                OsEventState* state = events[i]->handle;
                std::lock_guard<std::mutex> guard(state->lock);
                ++state->pollers;
                state->SyncLocked();
            }
        }
        ~Registration() {
            for (int32_t i = 0; i < count; ++i) {
                OsEventState* state = events[i]->handle;
                std::lock_guard<std::mutex> guard(state->lock);
                --state->pollers;
            }
        }
    } registration(events, count);
    std::vector<pollfd> fds(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) fds[static_cast<size_t>(i)] = pollfd{events[i]->handle->fd, POLLIN, 0};
    for (;;) {
        int ready = poll(fds.data(), fds.size(), RemainingMs(milliseconds, deadline));
        if (ready < 0) {
            if (errno == EINTR) continue;
            return kWaitFailed;
        }
        if (ready == 0) {
            if (milliseconds >= 0 && Clock::now() >= deadline) return kWaitTimeout;
            continue;
        }
        for (int32_t i = 0; i < count; ++i) {
            if (!(fds[static_cast<size_t>(i)].revents & POLLIN)) continue;
            OsEventState* state = events[i]->handle;
            // Another waiter may have taken an automatic-reset event first: then look on.
            std::lock_guard<std::mutex> guard(state->lock);
            if (state->ConsumeLocked()) return kWaitObject0 + i;
        }
    }
}

void OsCloseEvent(COsEvent* event) {
    if (!event->created) return;
    delete event->handle;
    event->handle = nullptr;
    event->created = 0;
}

int32_t OsCreateThread(COsThread* thread, uint32_t, OsThreadProc procedure, void* argument, uint32_t,
                       uint32_t* threadId) {
    auto state = std::make_unique<OsThreadState>();
    state->shared = std::make_shared<OsThreadShared>();
    if (OsCreateEvent(&state->shared->finished, 1, 0) != 0) return -1;
    std::promise<uint32_t> started;
    auto startedId = started.get_future();
    try {
        state->thread = std::thread([shared = state->shared, procedure, argument, &started] {
            started.set_value(OsGetCurrentThreadId());
            procedure(argument);
            OsSetEvent(&shared->finished);
        });
    } catch (const std::system_error&) {
        thread->handle = nullptr;
        thread->created = 0;
        return -1;
    }
    uint32_t id = startedId.get();
    if (threadId) *threadId = id;
    thread->handle = state.release();
    thread->created = 1;
    return 0;
}

int32_t OsWaitThread(COsThread* thread, int32_t milliseconds) {
    if (!thread->created || !thread->handle) return kWaitFailed;
    return OsWaitEvent(&thread->handle->shared->finished, milliseconds);
}

void OsCloseThread(COsThread* thread) {
    if (!thread->created) return;
    if (OsThreadState* state = thread->handle) {
        if (state->thread.joinable()) {
            if (OsWaitEvent(&state->shared->finished, 0) == kWaitObject0)
                state->thread.join();
            else
                state->thread.detach();
        }
        delete state;
    }
    thread->handle = nullptr;
    thread->created = 0;
}

int32_t OsTerminateThread(COsThread* thread, uint32_t) {
    if (!thread->created || !thread->handle) return 0;
    const bool ended = OsWaitThread(thread, 0) == kWaitObject0;
    OsCloseThread(thread);
    return ended ? 1 : 0;
}

int32_t OsInterlockedIncrement(std::atomic<int32_t>* value) { return value->fetch_add(1) + 1; }
int32_t OsInterlockedDecrement(std::atomic<int32_t>* value) { return value->fetch_sub(1) - 1; }
int32_t OsInterlockedExchange(std::atomic<int32_t>* value, int32_t newValue) { return value->exchange(newValue); }

void* OsLoadLibrary(const char* path) {
    if (!path || path[0] != '/') return nullptr;
    return dlopen(path, RTLD_NOW | RTLD_LOCAL);
}

void* OsGetProcAddress(void* module, const char* name) {
    if (!module || !name) return nullptr;
    return dlsym(module, name);
}

int32_t OsFreeLibrary(void* module) {
    if (!module) return 0;
    return dlclose(module) == 0 ? 1 : 0;
}

namespace {

// A child process starts with its parent's per-thread cache but a thread id of its own; only
// the thread that forked goes on in the child, and it forgets its cached id there.
const int g_forkHook = pthread_atfork(nullptr, nullptr, [] { osdetail::t_threadId = 0; });

}  // namespace

thread_local constinit uint32_t osdetail::t_threadId = 0;

uint32_t osdetail::ReadThreadId() {
    t_threadId = static_cast<uint32_t>(gettid());
    return t_threadId;
}

uint32_t OsGetTickCount() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

void UpdateCachedTickCount() { g_cachedTickCount.store(OsGetTickCount(), std::memory_order_relaxed); }
uint32_t GetCachedTickCount() { return g_cachedTickCount.load(std::memory_order_relaxed); }
