// The request dispatch (send-and-wait and the method-support cache) is built with the device
// module's dispatch. Until it is merged here, no request can be sent on a session: every query
// reports that the device does not offer it, which the login treats as a capability it could
// not read. This file goes when the dispatch lands.
#include "DeviceFunMdl.h"

int32_t CDeviceFunMdl::SendRequestAndWait(CDevice*, CReqBase*, int32_t, const uint8_t*, uint32_t) {
    return QB_ERROR_NOT_SUPPORTED;
}

bool CDeviceFunMdl::IsMethodSupported(CDevice*, const char*, int32_t) { return false; }
