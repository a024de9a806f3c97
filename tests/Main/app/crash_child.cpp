// Started by the crash handling test: installs the tool's crash handler as start-up does, then
// overflows the stack of a worker thread started the way the tool starts its threads.
#include "app/CrashHandler.h"

#include <SFThread.h>

#include <cstdint>

namespace {

// Far deeper than any thread's stack allows; the bound only keeps the recursion finite.
__attribute__((noinline)) uint32_t Deeper(volatile char* previous, uint32_t depth) {
    volatile char frame[4096];
    frame[0] = previous ? static_cast<char>(previous[0] + 1) : 0;
    if (depth == 0) return 0;
    return Deeper(frame, depth - 1) + static_cast<uint32_t>(frame[100]);
}

uint32_t Overflow(void*) { return Deeper(nullptr, UINT32_MAX); }

}  // namespace

int main() {
    InstallCrashHandler(true);
    SF_SOFT_BASE::CSFThread worker;
    if (!worker.Create(0, Overflow, nullptr, 0, nullptr)) return 76;
    worker.Wait(-1);
    return 77;  // the worker was to crash
}
