/*
 * Holds one device service instance for the length of a scope. An id the caller passes in is kept
 * and never destroyed here. With no id, a factory request is sent and waited on, and the instance
 * it makes is destroyed by Release, which the destructor also calls. Both constructors go through
 * MustCreate and then Create, which fill m_id, m_result and m_owned; Release reads those same
 * fields.
 */
#include "device/ServiceInstance.h"

#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "core/FunMdlBase.h"
#include "core/ModuleContext.h"
#include "core/ReqNamedDestroy.h"
#include "core/ReqNamedFactoryInstance.h"

CServiceInstance::CServiceInstance(CModuleContext* context, CDevice* device, const char* service, uint32_t givenId,
                                   int32_t channel)
    : m_context(context), m_device(device), m_service(service ? service : "") {
    if (!MustCreate(givenId)) return;
    // The request name is the service name with ".factory.instance" appended; the factory request
    // is local, so it lives only for this constructor.
    CReqNamedFactoryInstance request((m_service + ".factory.instance").c_str());
    // Empty parameters and the given channel, which defaults to -1.
    request.SetParams({}, channel);
    Create(request);
}

CServiceInstance::CServiceInstance(CModuleContext* context, CDevice* device, const char* service, uint32_t givenId,
                                   CReqFactoryInstanceBase& factory)
    : m_context(context), m_device(device), m_service(service ? service : "") {
    if (MustCreate(givenId)) Create(factory);
}

bool CServiceInstance::MustCreate(uint32_t givenId) {
    if (givenId != 0) {
        m_id = givenId;
        return false;
    }
    if (!m_device) {
        m_result = QB_ERROR_INVALID_HANDLE;
        return false;
    }
    return true;
}

void CServiceInstance::Create(CReqFactoryInstanceBase& factory) {
    // m_device is non-null here because MustCreate refuses a null device. The object id in the
    // envelope is 0 because no instance exists yet.
    factory.SetEnvelope({m_device->SessionId(), m_context->NextRequestId(), 0});
    m_result = m_context->DeviceModule()->Dispatch()->SendRequestAndWait(m_device, &factory, CFunMdlBase::kDefaultWait);
    if (m_result == 0) {
        m_id = factory.ObjectId();
        // A success that returns object id 0 leaves nothing owned, so Release will send no destroy
        // request.
        m_owned = m_id != 0;
    }
}

void CServiceInstance::Release() {
    if (!m_owned) return;
    // Cleared before sending, so a second Release does nothing, such as the destructor's after an
    // explicit call.
    m_owned = false;
    CReqNamedDestroy request((m_service + ".destroy").c_str());
    request.SetEnvelope({m_device->SessionId(), m_context->NextRequestId(), m_id});
    m_context->DeviceModule()->Dispatch()->SendRequestAndWait(m_device, &request, CFunMdlBase::kReleaseWaitMs);
    // Reset so that Id() reports 0 once the instance is gone.
    m_id = 0;
}
