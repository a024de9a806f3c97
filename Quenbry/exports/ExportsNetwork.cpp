// The device module's exports.
#include <cstddef>

#include "device/DeviceFunMdl.h"
#include "core/Manager.h"
#include "quenbry/quenbry.h"

// A record without pointers: it keeps its 32-bit layout.
static_assert(sizeof(QB_NetworkParam) == 24);
static_assert(offsetof(QB_NetworkParam, nWaitTime) == 4 && offsetof(QB_NetworkParam, nConnectTime) == 8 &&
              offsetof(QB_NetworkParam, nConnectTryNum) == 12 && offsetof(QB_NetworkParam, nQueryTime) == 16 &&
              offsetof(QB_NetworkParam, nRecvBufSize) == 20);

extern "C" {

QB_API void QB_SetNetworkParam(const QB_NetworkParam* pNetParam) { GetManager().DeviceModule()->SetNetworkParam(pNetParam); }

}  // extern "C"
