// The driver of a message loop: it runs the loop's tasks on one thread.
#pragma once

#include <cstdint>

namespace QuivraBase {

class CSFMessageControl {
public:
    // What a driver drives: the message loop.
    class CDelegate {
    public:
        // Run one task of the first queue; non-zero when one ran.
        virtual int32_t RunOneTask() = 0;
        virtual int32_t Reserved() = 0;
        // Run one task of the second queue; non-zero when one ran.
        virtual int32_t RunOneLowPriorityTask() = 0;
        // Non-zero when both queues are empty.
        virtual int32_t IsIdle() = 0;

    protected:
        ~CDelegate() = default;
    };

    CSFMessageControl() = default;
    virtual ~CSFMessageControl() = default;
    CSFMessageControl(const CSFMessageControl&) = delete;
    CSFMessageControl& operator=(const CSFMessageControl&) = delete;

    virtual void Run() = 0;
    // Wakes the driver after a post; any thread.
    virtual void Notify() = 0;
    virtual void Stop() = 0;
    virtual void Wakeup() {}
};

}  // namespace QuivraBase
