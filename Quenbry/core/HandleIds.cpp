/*
 * Increments one atomic counter per call; the first handle is 1.
 */
#include "core/HandleIds.h"

#include <atomic>
#include <cstdint>

HandleId NewHandleId() {
    static std::atomic<uintptr_t> last{0};
    return reinterpret_cast<HandleId>(last.fetch_add(1, std::memory_order_relaxed) + 1);
}
