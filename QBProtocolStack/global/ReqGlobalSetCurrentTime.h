// "global.setCurrentTime": sets the device's clock from the block's time, sent as the text
// "y-m-d h:m:s" without zero padding.
#pragma once

#include "ConfigRecords.h"
#include "core/ReqBase.h"

class CReqGlobalSetCurrentTime : public CReqBase {
public:
    CReqGlobalSetCurrentTime() : CReqBase("global.setCurrentTime"), m_block(EmptyDeviceTime()) {}
    void SetParams(const CReqEnvelope& envelope, const DeviceTime& block) {
        SetEnvelope(envelope);
        m_block = block;
    }
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

private:
    DeviceTime m_block;
};
