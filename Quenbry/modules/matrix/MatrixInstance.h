// A split, video-output or face-board instance held for one module call. The caller's own
// instance is used as it is; an instance made here is released (1 ms, answer ignored) when the
// holder goes, on every path, so that no failure leaves it on the device.
#pragma once

#include <cstdint>

#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "core/FunMdlBase.h"
#include "core/ModuleContext.h"

template <class Factory, class Destroy>
class CMatrixInstance {
public:
    // `setParams(request, envelope)` gives the factory request its envelope and parameters.
    template <class SetParams>
    CMatrixInstance(CModuleContext* context, CDevice* device, uint32_t givenId, SetParams&& setParams)
        : m_context(context), m_device(device), m_id(givenId) {
        if (givenId != 0) return;
        Factory request;
        setParams(request, CReqEnvelope{device->SessionId(), context->NextRequestId(), 0});
        m_result = context->DeviceModule()->Dispatch()->SendRequestAndWait(device, &request, CFunMdlBase::kDefaultWait);
        if (m_result == 0) {
            m_id = request.ObjectId();
            m_owned = m_id != 0;
        }
    }
    ~CMatrixInstance() {
        if (!m_owned) return;
        Destroy request;
        request.SetEnvelope({m_device->SessionId(), m_context->NextRequestId(), m_id});
        m_context->DeviceModule()->Dispatch()->SendRequestAndWait(m_device, &request, CFunMdlBase::kReleaseWaitMs);
    }
    CMatrixInstance(const CMatrixInstance&) = delete;
    CMatrixInstance& operator=(const CMatrixInstance&) = delete;

    // 0 when an instance is held; otherwise the factory request's code.
    int32_t Result() const { return m_result; }
    uint32_t Id() const { return m_id; }

private:
    CModuleContext* m_context;
    CDevice* m_device;
    uint32_t m_id;
    int32_t m_result = 0;
    bool m_owned = false;
};

#include "devVideoOutput/ReqDevVideoOutputInstance.h"
#include "faceBoard/ReqFaceBoardInstance.h"
#include "split/ReqSplitInstance.h"

using CSplitInstance = CMatrixInstance<CReqSplitFactoryInstance, CReqSplitDestroy>;
using CVideoOutputInstance = CMatrixInstance<CReqDevVideoOutputFactoryInstance, CReqDevVideoOutputDestroy>;
using CFaceBoardInstance = CMatrixInstance<CReqFaceBoardFactoryInstance, CReqFaceBoardDestroy>;

// The per-output instances take the output's channel.
template <class Instance>
auto ChannelInstanceParams(int32_t channel) {
    return [channel](auto& request, const CReqEnvelope& envelope) { request.SetParams(envelope, channel); };
}
inline auto NoInstanceParams() {
    return [](auto& request, const CReqEnvelope& envelope) { request.SetEnvelope(envelope); };
}
