/*
 * Builds the event from a mutex, a condition variable and a signalled flag held in State. Create
 * makes a fresh State, and Close frees it. Until Create is called and after Close, Set and Reset
 * return 0 and Wait returns -1. Set wakes every waiter of a manual-reset event and one waiter of
 * an automatic-reset one.
 */
#include "SFEvent.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace SF_SOFT_BASE {

namespace {
constexpr int32_t kWaitSignalled = 0;
constexpr int32_t kWaitTimeout = 258;
constexpr int32_t kWaitFailed = -1;
}  // namespace

struct CSFEvent::State {
    std::mutex lock;
    std::condition_variable changed;
    bool signalled = false;
    bool manualReset = false;
};

CSFEvent::CSFEvent() = default;

CSFEvent::~CSFEvent() { Close(); }

int32_t CSFEvent::Create(int32_t initialState, int32_t manualReset) {
    auto state = std::make_unique<State>();
    state->signalled = initialState != 0;
    state->manualReset = manualReset != 0;
    m_state = std::move(state);
    m_manualReset = manualReset != 0 ? 1 : 0;
    m_created = 1;
    return 1;
}

int32_t CSFEvent::Set() {
    if (!m_created) return 0;
    std::lock_guard<std::mutex> guard(m_state->lock);
    m_state->signalled = true;
    // Notified under the lock: a waiter that then closes the event cannot free it under us.
    if (m_state->manualReset)
        m_state->changed.notify_all();
    else
        m_state->changed.notify_one();
    return 1;
}

int32_t CSFEvent::Reset() {
    if (!m_created) return 0;
    std::lock_guard<std::mutex> guard(m_state->lock);
    m_state->signalled = false;
    return 1;
}

int32_t CSFEvent::Wait(int32_t milliseconds) {
    if (!m_created) return kWaitFailed;
    std::unique_lock<std::mutex> guard(m_state->lock);
    // The predicate makes an event already signalled end the wait at once and puts a spurious wake
    // back to waiting.
    const auto isSignalled = [this] { return m_state->signalled; };
    if (milliseconds < 0) {
        m_state->changed.wait(guard, isSignalled);
    } else if (!m_state->changed.wait_for(guard, std::chrono::milliseconds(milliseconds), isSignalled)) {
        return kWaitTimeout;
    }
    // The waiter that returns takes the signal. With two waiters and one Set, one returns and the
    // other keeps waiting.
    if (!m_state->manualReset) m_state->signalled = false;
    return kWaitSignalled;
}

// Can be called again, as the destructor does, since resetting an empty pointer does nothing.
int32_t CSFEvent::Close() {
    m_state.reset();
    m_created = 0;
    return 1;
}

}  // namespace SF_SOFT_BASE
