/*
 * Reaches the device module's services through the module context on every call, so a module keeps
 * no pointer of its own to them. Envelope draws a new request id from the context each time it is
 * called.
 */
#include "core/FunMdlBase.h"

#include "device/Device.h"
#include "device/DeviceFunMdl.h"

CDeviceRegistry* CFunMdlBase::Registry() const { return m_context->DeviceModule()->Registry(); }
CRequestDispatch* CFunMdlBase::Dispatch() const { return m_context->DeviceModule()->Dispatch(); }
CMethodSupport* CFunMdlBase::Methods() const { return m_context->DeviceModule()->Methods(); }
CNetworkValues* CFunMdlBase::Network() const { return m_context->DeviceModule()->Network(); }

CReqEnvelope CFunMdlBase::Envelope(CDevice* device, uint32_t objectId) const {
    return {device->SessionId(), m_context->NextRequestId(), objectId};
}

int32_t CFunMdlBase::CheckMethod(CDevice* device, const char* method, int32_t timeoutMs) const {
    return Methods()->CheckMethod(device, method, timeoutMs);
}
