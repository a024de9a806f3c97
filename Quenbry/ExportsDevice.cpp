// The device module's exports.
#include "DeviceFunMdl.h"
#include "Manager.h"
#include "quenbry/quenbry.h"

static_assert(sizeof(QB_NetworkParam) == 24);

extern "C" {

QB_API void QB_SetNetworkParam(const QB_NetworkParam* pNetParam) { GetManager().DeviceModule()->SetNetworkParam(pNetParam); }

}  // extern "C"
