// What the benchmarks read of their own process: threads, open descriptors, resident memory,
// heap in use and CPU time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace benchfigures {

int ThreadCount();
int OpenDescriptors();
size_t ResidentBytes();
// Bytes the allocator has handed out and not taken back, over all arenas.
size_t HeapInUse();
// User and system CPU seconds of the whole process.
double CpuSeconds();
// User and system CPU seconds of the calling thread.
double ThreadCpuSeconds();
// Raises the soft open-file limit to the hard one; the new soft limit.
uint64_t RaiseOpenFileLimit();

}  // namespace benchfigures
