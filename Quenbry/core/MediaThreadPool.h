// The media layer's thread pool as the device module starts and stops it with the network: the
// streaming framework's pool, on which the RTSP sessions' messages and close notices run.
#pragma once

#include <cstdint>

// Negative on failure.
int32_t CreateMediaThreadPool(int32_t threadCount, bool highPriority);
void DestroyMediaThreadPool();
