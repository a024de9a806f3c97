// "accessControl.getLockVersion": the version text and build date of the door's lock.
#pragma once

#include "DoorRecords.h"
#include "core/ReqBase.h"

class CReqAccessControlGetLockVersion : public CReqBase {
public:
    CReqAccessControlGetLockVersion();
    void SetParams(const CReqEnvelope& envelope) { SetEnvelope(envelope); }
    // -1 on a false "result"; absent members leave the version empty and the date at zero.
    int32_t DecodeResult(const Json::Value& root) override;
    const LockVersionInfo& Result() const { return m_info; }

private:
    LockVersionInfo m_info{};
};
