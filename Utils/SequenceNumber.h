// The process-wide request numbering: 1, 2, ..., 8,388,592, then 1 again.
#pragma once

#include <atomic>
#include <cstdint>

constexpr uint32_t kSequenceNumberLimit = 0x7FFFF0;

uint32_t NextSequenceNumber();
// The same step on a given counter (the process-wide one starts at 0 when the library loads).
// Two threads that pass the limit at the same moment may both receive 1.
uint32_t NextSequenceNumber(std::atomic<int32_t>* counter);
