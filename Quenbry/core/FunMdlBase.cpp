#include "core/FunMdlBase.h"

#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "core/Manager.h"

CDeviceFunMdl* CFunMdlBase::Devices() const { return m_manager->DeviceModule(); }

CReqEnvelope CFunMdlBase::Envelope(CDevice* device, uint32_t objectId) const {
    return {device->SessionId(), m_manager->NextRequestId(), objectId};
}

int32_t CFunMdlBase::CheckMethod(CDevice* device, const char* method, int32_t timeoutMs) const {
    return Devices()->CheckMethod(device, method, timeoutMs);
}
