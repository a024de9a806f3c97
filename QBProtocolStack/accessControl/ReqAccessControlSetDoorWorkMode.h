// "accessControl.setDoorWorkMode": sets the work mode of the door the instance stands for.
#pragma once

#include "DoorRecords.h"
#include "core/ReqBase.h"

class CReqAccessControlSetDoorWorkMode : public CReqBase {
public:
    CReqAccessControlSetDoorWorkMode() : CReqBase("accessControl.setDoorWorkMode") {}
    // The record is kept by reference: it must outlive the send.
    void SetParams(const CReqEnvelope& envelope, const SetDoorWorkModeParam* param);
    // "mode" as its word; no "params" at all without a record or for a mode outside 1 to 4.
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

private:
    const SetDoorWorkModeParam* m_param = nullptr;
};
