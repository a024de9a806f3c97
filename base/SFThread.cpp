/*
 * Starts a pthread through ThreadTrampoline, which installs a signal stack, publishes its id, runs
 * the routine and marks itself finished. That state sits in a Shared block guarded by a mutex and
 * a condition variable. Create waits for the start only when an id is asked for. Wait waits on the
 * finished flag, with an optional limit, and then joins. Terminate and the destructor let a
 * still-running thread go by detaching it.
 */
#include "SFThread.h"

#include "SFSignalStack.h"

#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>

namespace SF_SOFT_BASE {

namespace {

// What the new thread and its owner share; the thread keeps its own reference, so an owner
// that lets go of a running thread frees nothing the thread still uses.
struct Shared {
    std::mutex lock;
    std::condition_variable changed;
    // started is set before the routine runs and finished after it returns, each under the lock
    // and followed by a notify.
    bool started = false;
    bool finished = false;
    uint32_t threadId = 0;
};

// Allocated by Create and handed to the new thread, which frees it.
struct StartBlock {
    std::shared_ptr<Shared> shared;
    SFThreadRoutine routine;
    void* parameter;
};

void* ThreadTrampoline(void* argument) {
    // The crash handler reports a stack overflow of this thread from here.
    const CSFSignalStack signalStack;
    std::unique_ptr<StartBlock> start(static_cast<StartBlock*>(argument));
    std::shared_ptr<Shared> shared = start->shared;
    {
        std::lock_guard<std::mutex> guard(shared->lock);
        shared->threadId = static_cast<uint32_t>(gettid());
        shared->started = true;
        shared->changed.notify_all();
    }
    start->routine(start->parameter);
    // The block is freed before finished is set, so the routine and parameter are out of use once
    // Wait sees the flag.
    start.reset();
    std::lock_guard<std::mutex> guard(shared->lock);
    shared->finished = true;
    shared->changed.notify_all();
    return nullptr;
}

}  // namespace

struct CSFThread::State {
    pthread_t thread{};
    std::shared_ptr<Shared> shared;
};

CSFThread::CSFThread() = default;

CSFThread::~CSFThread() {
    // Detached, so the system reclaims the thread when it ends; Shared lives on through the
    // thread's own reference.
    if (m_state) pthread_detach(m_state->thread);
}

int32_t CSFThread::Create(int32_t stackSize, SFThreadRoutine routine, void* parameter, int32_t, uint32_t* threadIdOut) {
    // A second Create while a thread is held creates nothing and reports 1.
    if (m_running || m_state) return 1;
    if (stackSize < 0 || !routine) return 0;

    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return 0;
    if (stackSize > 0) {
        const size_t minimum = static_cast<size_t>(PTHREAD_STACK_MIN);
        // Sizes below PTHREAD_STACK_MIN are raised to it, so a stack size of 1 asks for the
        // minimum.
        const size_t size = static_cast<size_t>(stackSize) < minimum ? minimum : static_cast<size_t>(stackSize);
        if (pthread_attr_setstacksize(&attributes, size) != 0) {
            pthread_attr_destroy(&attributes);
            return 0;
        }
    }
    auto state = std::make_unique<State>();
    state->shared = std::make_shared<Shared>();
    auto start = std::make_unique<StartBlock>(StartBlock{state->shared, routine, parameter});
    const int result = pthread_create(&state->thread, &attributes, ThreadTrampoline, start.get());
    pthread_attr_destroy(&attributes);
    // The start block is still owned by `start` here and is freed on return.
    if (result != 0) return 0;
    start.release();  // the thread owns it now

    if (threadIdOut) {
        std::unique_lock<std::mutex> guard(state->shared->lock);
        // The predicate covers wakeups that come before started is set.
        state->shared->changed.wait(guard, [&] { return state->shared->started; });
        *threadIdOut = state->shared->threadId;
    }
    m_state = std::move(state);
    m_running = 1;
    return 1;
}

int32_t CSFThread::Wait(int32_t milliseconds) {
    if (!m_state) return -1;
    {
        std::unique_lock<std::mutex> guard(m_state->shared->lock);
        const auto ended = [this] { return m_state->shared->finished; };
        if (milliseconds < 0) {
            m_state->shared->changed.wait(guard, ended);
        } else if (!m_state->shared->changed.wait_for(guard, std::chrono::milliseconds(milliseconds), ended)) {
            return 258;
        }
    }
    // finished is set just before the thread returns, so the join waits at most for that return.
    pthread_join(m_state->thread, nullptr);
    m_state.reset();
    m_running = 0;
    return 0;
}

int32_t CSFThread::Terminate(uint32_t) {
    if (!m_state) return 0;
    // Wait(0) releases a thread that has already finished.
    if (Wait(0) == 0) return 1;
    std::fprintf(stderr, "CSFThread: a running thread cannot be terminated; it is left to finish\n");
    // Detached, so its resources are reclaimed when it ends on its own.
    pthread_detach(m_state->thread);
    m_state.reset();
    m_running = 0;
    return 0;
}

bool CSFThread::IsRunning() const { return m_running != 0 || m_state != nullptr; }

}  // namespace SF_SOFT_BASE
