// "accessControlManager.getCaps": how many door channels the device has.
#pragma once

#include "DoorRecords.h"
#include "core/ReqBase.h"

class CReqAccessControlManagerGetCaps : public CReqBase {
public:
    CReqAccessControlManagerGetCaps();
    void SetParams(const CReqEnvelope& envelope) { SetEnvelope(envelope); }
    // -1 on a false "result"; an absent count leaves 0.
    int32_t DecodeResult(const Json::Value& root) override;
    const AccessControlManagerCaps& Result() const { return m_caps; }

private:
    AccessControlManagerCaps m_caps{};
};
