// "accessControl.getDoorWorkMode": the work mode of the door the instance stands for.
#pragma once

#include "DoorRecords.h"
#include "core/ReqBase.h"

class CReqAccessControlGetDoorWorkMode : public CReqBase {
public:
    CReqAccessControlGetDoorWorkMode();
    void SetParams(const CReqEnvelope& envelope) { SetEnvelope(envelope); }
    // -1 on a false "result"; an absent or unknown mode word leaves the mode 0.
    int32_t DecodeResult(const Json::Value& root) override;
    const DoorWorkModeInfo& Result() const { return m_info; }

private:
    DoorWorkModeInfo m_info{};
};
