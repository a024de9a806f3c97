// "magicBox.getCPUUsage": the load of one processor, by index, as the device gives it.
#pragma once

#include "core/ReqBase.h"

class CReqMagicBoxGetCPUUsage : public CReqBase {
public:
    CReqMagicBoxGetCPUUsage() : CReqBase("magicBox.getCPUUsage") {}
    void SetParams(const CReqEnvelope& envelope, int32_t index);
    int32_t EncodeParams(Json::Value& root) override;
    // Refuses (-1) an answer whose "result" is not true.
    int32_t DecodeResult(const Json::Value& root) override;
    int32_t Usage() const { return m_usage; }

private:
    int32_t m_index = 0;
    int32_t m_usage = 0;
};
