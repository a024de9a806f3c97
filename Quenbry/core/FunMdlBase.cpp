#include "core/FunMdlBase.h"

#include "device/Device.h"
#include "device/DeviceFunMdl.h"

CDeviceFunMdl* CFunMdlBase::Devices() const { return m_context->DeviceModule(); }

CReqEnvelope CFunMdlBase::Envelope(CDevice* device, uint32_t objectId) const {
    return {device->SessionId(), m_context->NextRequestId(), objectId};
}

int32_t CFunMdlBase::CheckMethod(CDevice* device, const char* method, int32_t timeoutMs) const {
    return Devices()->CheckMethod(device, method, timeoutMs);
}
