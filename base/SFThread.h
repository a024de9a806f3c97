// An operating-system thread that runs a start routine with an opaque parameter.
// Destroying the object never stops the thread and never waits for it.
#pragma once

#include <cstdint>
#include <memory>

namespace SF_SOFT_BASE {

using SFThreadRoutine = uint32_t (*)(void* parameter);

class CSFThread {
public:
    CSFThread();
    virtual ~CSFThread();
    CSFThread(const CSFThread&) = delete;
    CSFThread& operator=(const CSFThread&) = delete;

    // Starts `routine(parameter)`. A stack size of 0 is the platform's default; a negative one
    // fails. The creation flags have no meaning here. Returns 1 when the thread runs (or already
    // ran: then nothing is created), 0 when it could not be started. The id written is gettid().
    int32_t Create(int32_t stackSize, SFThreadRoutine routine, void* parameter, int32_t creationFlags,
                   uint32_t* threadIdOut);
    // -1 when no thread runs; 258 when it is still running after `milliseconds` (-1 = no limit);
    // 0 when it has ended, which also releases it.
    int32_t Wait(int32_t milliseconds);
    // A thread cannot be ended from outside here: one still running is logged and left to finish
    // on its own (0); one that has already ended is released (1). 0 when no thread runs.
    int32_t Terminate(uint32_t exitCode);
    bool IsRunning() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
    int32_t m_running = 0;
};

}  // namespace SF_SOFT_BASE
