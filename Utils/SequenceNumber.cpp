/*
 * Numbers requests from an atomic counter; a value past the limit resets the counter to 1 and is
 * never returned.
 */
#include "SequenceNumber.h"

#include "OsWrappers.h"

namespace {
std::atomic<int32_t> sequenceCounter{0};
}

uint32_t NextSequenceNumber(std::atomic<int32_t>* counter) {
    const uint32_t next = uint32_t(OsInterlockedIncrement(counter));
    if (next <= kSequenceNumberLimit) return next;
    OsInterlockedExchange(counter, 1);
    return 1;
}

uint32_t NextSequenceNumber() { return NextSequenceNumber(&sequenceCounter); }
