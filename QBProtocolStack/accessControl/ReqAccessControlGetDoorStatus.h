// "accessControl.getDoorStatus": the state of the door the instance stands for.
#pragma once

#include "DoorRecords.h"
#include "core/ReqBase.h"

class CReqAccessControlGetDoorStatus : public CReqBase {
public:
    CReqAccessControlGetDoorStatus();
    void SetParams(const CReqEnvelope& envelope) { SetEnvelope(envelope); }
    // -1 on a false "result"; an absent or unknown status word leaves the status 0.
    int32_t DecodeResult(const Json::Value& root) override;
    // The channel is the caller's to fill; the status word is the answer's.
    const DoorStatusInfo& Result() const { return m_info; }

private:
    DoorStatusInfo m_info{};
};
