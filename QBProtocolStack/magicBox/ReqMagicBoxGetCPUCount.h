// "magicBox.getCPUCount": how many processors the device has.
#pragma once

#include "core/ReqBase.h"

class CReqMagicBoxGetCPUCount : public CReqBase {
public:
    CReqMagicBoxGetCPUCount() : CReqBase("magicBox.getCPUCount") {}
    // -1 unless "result" is true; then "params"."count".
    int32_t DecodeResult(const Json::Value& root) override;
    int32_t Count() const { return m_count; }

private:
    int32_t m_count = 0;
};
