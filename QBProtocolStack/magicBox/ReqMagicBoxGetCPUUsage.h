// "magicBox.getCPUUsage": the load of one processor, in percent as the device gives it.
#pragma once

#include "core/ReqBase.h"

class CReqMagicBoxGetCPUUsage : public CReqBase {
public:
    CReqMagicBoxGetCPUUsage() : CReqBase("magicBox.getCPUUsage") {}
    void SetParams(const CReqEnvelope& envelope, int32_t index) {
        SetEnvelope(envelope);
        m_index = index;
    }
    int32_t EncodeParams(Json::Value& root) override;
    // -1 unless "result" is true; then "params"."usage".
    int32_t DecodeResult(const Json::Value& root) override;
    int32_t Usage() const { return m_usage; }

private:
    int32_t m_index = 0;
    int32_t m_usage = 0;
};
