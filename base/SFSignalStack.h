// A thread's own alternate signal stack, for as long as the object lives on that thread.
// Each thread needs one of its own: a crash handler that runs on the alternate stack can then
// report a stack overflow of the thread, which leaves no room on the thread's own stack.
#pragma once

#include <cstddef>

namespace SF_SOFT_BASE {

class CSFSignalStack {
public:
    // Installs a fresh stack for the calling thread unless it already has one.
    CSFSignalStack();
    // Takes the stack down again when it is still the thread's, before freeing it.
    ~CSFSignalStack();
    CSFSignalStack(const CSFSignalStack&) = delete;
    CSFSignalStack& operator=(const CSFSignalStack&) = delete;

    bool Installed() const { return m_memory != nullptr; }

    static constexpr size_t kSize = 64 * 1024;

private:
    void* m_memory = nullptr;
};

}  // namespace SF_SOFT_BASE
