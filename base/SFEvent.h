// An event with Win32 semantics: manual or automatic reset, and waits that return
// 0 (signalled), 258 (time-out) or -1 (never created).
#pragma once

#include <cstdint>
#include <memory>

namespace SF_SOFT_BASE {

class CSFEvent {
public:
    CSFEvent();
    virtual ~CSFEvent();
    CSFEvent(const CSFEvent&) = delete;
    CSFEvent& operator=(const CSFEvent&) = delete;

    // 1 on success. Creating again replaces (and frees) the event held before.
    int32_t Create(int32_t initialState, int32_t manualReset);
    int32_t Set();
    int32_t Reset();
    // -1 waits without limit. An automatic-reset event is cleared by the wait it ends.
    int32_t Wait(int32_t milliseconds);
    int32_t Close();

private:
    struct State;
    std::unique_ptr<State> m_state;
    int32_t m_created = 0;
    int32_t m_manualReset = 0;
};

}  // namespace SF_SOFT_BASE
