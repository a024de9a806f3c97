/*
 * Gives the calling thread an alternate signal stack in a mapped region for as long as the object
 * lives, and takes it down again on destruction.
 */
#include "SFSignalStack.h"

#include <signal.h>
#include <sys/mman.h>

#include <cstdio>

namespace SF_SOFT_BASE {

CSFSignalStack::CSFSignalStack() {
    stack_t current{};
    // A thread that already has an enabled alternate stack keeps it; m_memory stays null, so
    // Installed is false and the destructor does nothing.
    if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;
    // Mapped rather than allocated: the memory is the thread's own, apart from every heap.
    void* memory = mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (memory == MAP_FAILED) {
        std::fprintf(stderr, "CSFSignalStack: no memory for a signal stack; a stack overflow on this thread is not reported\n");
        return;
    }
    stack_t stack{};
    stack.ss_sp = memory;
    stack.ss_size = kSize;
    if (sigaltstack(&stack, nullptr) != 0) {
        munmap(memory, kSize);
        return;
    }
    m_memory = memory;
}

CSFSignalStack::~CSFSignalStack() {
    if (!m_memory) return;
    stack_t current{};
    // A different stack installed since then is left as it is; only this object's own stack is
    // disabled before the memory is unmapped.
    if (sigaltstack(nullptr, &current) == 0 && current.ss_sp == m_memory) {
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
    }
    munmap(m_memory, kSize);
}

}  // namespace SF_SOFT_BASE
