// The media layer's thread pool as the device module starts and stops it with the network. The
// live-view, playback and talk streams run on it; until they exist the pool has no work and no
// threads, and these two calls only keep the order of start-up and clean-up in one place.
#pragma once

#include <cstdint>

// Negative on failure.
int32_t CreateMediaThreadPool(int32_t threadCount, bool highPriority);
void DestroyMediaThreadPool();
