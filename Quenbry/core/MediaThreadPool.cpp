#include "core/MediaThreadPool.h"

int32_t CreateMediaThreadPool(int32_t /*threadCount*/, bool /*highPriority*/) { return 0; }

void DestroyMediaThreadPool() {}
